/*
 * Carries text between the UTF-8 of the command line and console and the 1251 text of the core.
 * The Windows half goes through UTF-16 for arguments and output alike, while the other half passes
 * the bytes on unchanged. The two 1251 functions at the end are shared by both halves, and
 * WriteCp1251 relies on WriteUtf8 for the actual output.
 */
#include "cli/ConsoleText.h"

#include "platform/Cp1251.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace vorlat::cli {

#ifdef _WIN32
namespace {

// The length -1 makes the size include the closing null: "abc" gives 4 and a string of 3. A size
// of 1 is an empty text and 0 a failed conversion, and both return an empty string.
std::string WideToUtf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string utf8(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::wstring Utf8ToWide(std::string_view utf8) {
    // MultiByteToWideChar fails on a length of zero, so empty text is answered here. The length is
    // passed explicitly, so unlike in WideToUtf8 no closing null is counted.
    if (utf8.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(WideToUtf8(wide[i]));
    // CommandLineToArgvW returns the pointers and the strings as one block, so a single LocalFree
    // releases them all, once they have been copied.
    LocalFree(wide);
    return arguments;
}

FilePath ArgumentPath(std::string_view utf8) {
    return FilePath::FromNative(PathFromUtf8(utf8));
}

void WriteUtf8(std::FILE* stream, std::string_view utf8) {
    const std::wstring wide = Utf8ToWide(utf8);
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console, so it serves as the test for redirection; the
    // mode itself is not used.
    if (GetConsoleMode(handle, &mode)) {
        // WriteConsoleW bypasses the stream's buffer, so text already waiting there has to go out
        // first or it would appear after this one.
        std::fflush(stream);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // Redirected: the console's code page, as the other console programs write.
    UINT codePage = GetConsoleOutputCP();
    // GetConsoleOutputCP gives 0 when the process has no console.
    if (codePage == 0) codePage = GetOEMCP();
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), size,
                        nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

bool IsTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}
#else
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

FilePath ArgumentPath(std::string_view utf8) {
    return FilePath::FromNative(std::filesystem::path(std::string(utf8)));
}

void WriteUtf8(std::FILE* stream, std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

bool IsTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}
#endif

// Characters that 1251 lacks are lost here, which is why names of files to open go through
// ArgumentPath where they can.
std::string ArgumentText(std::string_view utf8) {
    return Utf8ToCp1251Lossy(utf8);
}

void WriteCp1251(std::FILE* stream, std::string_view text) {
    WriteUtf8(stream, Cp1251ToUtf8(text));
}

}  // namespace vorlat::cli
