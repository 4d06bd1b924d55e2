/*
 * Reads whole files and replaces them in one step, turning failures into a PlatformError that
 * names the path. WriteFileBytes ends in ReplaceWholeFile, which has one body for Windows and one
 * for POSIX: both fill a temporary file in the target's folder, close it and only then move it
 * over the target. Readers get their handle from OpenFileForReading; it closes itself, so a throw
 * in mid-read leaks nothing. Where clean-up follows a failed call, the error code is saved first,
 * since the clean-up may overwrite it.
 */
#include "platform/Files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/PlatformError.h"
#include "platform/TextLines.h"

namespace vorlat {
namespace {

[[noreturn]] void ThrowOpenError(std::string_view path, int err) {
    throw PlatformError("Cannot open file \"" + std::string(path) + "\". " + SystemErrorText(err));
}

[[noreturn]] void ThrowCreateError(std::string_view path, int err) {
    throw PlatformError("Cannot create file \"" + std::string(path) + "\". " +
                        SystemErrorText(err));
}

[[noreturn]] void ThrowWriteError(const FilePath& path, const std::string& reason) {
    throw PlatformError("Cannot write file \"" + path.Text() + "\". " + reason);
}

#ifdef _WIN32

// The system's text for a Windows error, which comes as UTF-16.
std::string WindowsErrorText(DWORD error) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the pointer argument, hence the cast of &text. When no text is found, text stays
    // null, which LocalFree accepts, and the result is empty.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string utf8;
    if (length > 0) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr,
                                              0, nullptr, nullptr);
        utf8.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), bytes, nullptr,
                            nullptr);
    }
    LocalFree(text);
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) utf8.pop_back();
    return Utf8ToCp1251Lossy(utf8);
}

// Writes bytes to a new file beside target and moves it over target in one step; the old
// file stays whole when anything fails. A read-only file is refused.
void ReplaceWholeFile(const std::filesystem::path& target, const FilePath& shown,
                      std::string_view bytes) {
    // A missing target gives INVALID_FILE_ATTRIBUTES, which has all bits set and would pass for
    // read-only without the first test.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        ThrowCreateError(shown.Text(), EACCES);
    std::random_device random;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::filesystem::path temp;
    // CREATE_NEW fails rather than open an existing file, so a name clash draws another random
    // number, up to sixteen times. A different error, such as a missing folder, ends the loop at
    // once.
    for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = target.parent_path() /
               (L"." + target.filename().wstring() + L"." + std::to_wstring(random()) + L".tmp");
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        throw PlatformError("Cannot create file \"" + shown.Text() + "\". " +
                            WindowsErrorText(error));
    }
    DWORD error = 0;
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        // WriteFile takes a 32-bit count, so large data goes in pieces of at most 1 GiB: 2.5 GiB
        // needs at least three calls. After a short write the next piece starts where that one
        // stopped.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            error = GetLastError();
        done += written;
    }
    if (error == 0 && !FlushFileBuffers(file)) error = GetLastError();
    // Has to come before the move and the delete: the file was opened with share mode 0, so both
    // would fail while the handle is open.
    CloseHandle(file);
    if (error == 0 && !MoveFileExW(temp.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != 0) {
        DeleteFileW(temp.c_str());
        ThrowWriteError(shown, WindowsErrorText(error));
    }
}

#else

// Writes bytes to a new file beside target and renames it over target; the old file stays
// whole when anything fails. An existing file keeps its permissions, and one that may not be
// written is not replaced.
void ReplaceWholeFile(const std::filesystem::path& target, const FilePath& shown,
                      std::string_view bytes) {
    struct stat existing {};
    mode_t mode;
    if (::stat(target.c_str(), &existing) == 0) {
        if (::access(target.c_str(), W_OK) != 0) {
            const int err = errno;
            ThrowCreateError(shown.Text(), err);
        }
        mode = existing.st_mode & 07777;
    } else {
        // The mask can be read only by setting one, so it is set to 0 and put straight back. With
        // a mask of 022 a new file gets 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::string temp =
        (target.parent_path() / ("." + target.filename().native() + ".XXXXXX")).native();
    if (target.parent_path().empty()) temp = "." + target.filename().native() + ".XXXXXX";
    // mkstemp replaces the X characters inside temp itself, so from here on temp holds the real
    // name that rename and remove need.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int err = errno;
        ThrowCreateError(shown.Text(), err);
    }
    bool ok = true;
    int err = 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false, err = errno;
        else
            done += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file for its owner alone (0600), so without this step the target would
    // end up with those permissions.
    if (ok && ::fchmod(fd, mode) != 0) ok = false, err = errno;
    // close stands first in the condition so that the descriptor is released after a failed write
    // too; its own error counts only when nothing failed earlier.
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        std::remove(temp.c_str());
        ThrowWriteError(shown, SystemErrorText(err));
    }
}

#endif

}  // namespace

std::string SystemErrorText(int error) {
    return Utf8ToCp1251Lossy(std::strerror(error));
}

FileHandle OpenFileForReading(const FilePath& path) {
    std::error_code ec;
    // On Linux fopen can open a folder for reading and only the first read fails, so folders are
    // turned away here. If the check itself fails it yields false, and the open below reports the
    // cause.
    if (std::filesystem::is_directory(path.Native(), ec)) ThrowOpenError(path.Text(), EISDIR);
#ifdef _WIN32
    FileHandle f(_wfopen(path.Native().c_str(), L"rb"));
#else
    FileHandle f(std::fopen(path.Native().c_str(), "rb"));
#endif
    if (!f) {
        const int err = errno;
        ThrowOpenError(path.Text(), err);
    }
    return f;
}

// The first filled bytes of buffer are kept and new ones go behind them. With a buffer of 100 and
// filled at 30, 70 are asked for; if 50 arrive, filled is 80 and the next read asks for 20. A file
// that ends just as the buffer gets full leaves atEnd false until a later call with free room
// reads nothing.
void FillFromFile(std::FILE* file, const FilePath& path, std::vector<char>& buffer,
                  std::size_t& filled, bool& atEnd) {
    while (!atEnd && filled < buffer.size()) {
        const std::size_t got = std::fread(buffer.data() + filled, 1, buffer.size() - filled, file);
        filled += got;
        if (got == 0) {
            if (std::ferror(file)) ThrowReadError(path, errno);
            atEnd = true;
        }
    }
}

void ThrowReadError(const FilePath& path, int error) {
    throw PlatformError("Read error in file \"" + path.Text() + "\". " + SystemErrorText(error));
}

bool FileExists(const FilePath& path) {
    std::error_code ec;
    return !path.Empty() && std::filesystem::is_regular_file(path.Native(), ec);
}

bool DirectoryExists(const FilePath& path) {
    std::error_code ec;
    return !path.Empty() && std::filesystem::is_directory(path.Native(), ec);
}

std::string ReadFileBytes(const FilePath& path) {
    FileHandle f = OpenFileForReading(path);
    std::string bytes;
    // The measured size only saves reallocations; the loop below reads to the real end whatever
    // was reserved. A file that cannot seek skips this step, and a size of -1 from ftell reserves
    // nothing.
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(f.get());
        if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
        std::fseek(f.get(), 0, SEEK_SET);
    }
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.append(buffer, got);
    if (std::ferror(f.get())) ThrowReadError(path, errno);
    return bytes;
}

std::vector<std::string> ReadLines(const FilePath& path) {
    return SplitLines(ReadFileBytes(path));
}

void WriteFileBytes(const FilePath& path, std::string_view bytes) {
    if (path.Empty()) ThrowCreateError("", ENOENT);
    std::filesystem::path target = path.Native();
    std::error_code ec;
    // A link is written through: the file it points to is replaced and the link stays.
    if (std::filesystem::is_symlink(target, ec)) {
        // If the link cannot be resolved, target stays the path as given.
        auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec) target = std::move(resolved);
    }
    ReplaceWholeFile(target, path, bytes);
}

void MoveFileOver(const FilePath& finished, const FilePath& target) {
#ifdef _WIN32
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, so finished has to lie on the
    // target's volume; rename below has the same limit between file systems.
    if (!MoveFileExW(finished.Native().c_str(), target.Native().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(finished.Native().c_str());
        ThrowWriteError(target, WindowsErrorText(error));
    }
#else
    if (std::rename(finished.Native().c_str(), target.Native().c_str()) != 0) {
        const int err = errno;
        std::remove(finished.Native().c_str());
        ThrowWriteError(target, SystemErrorText(err));
    }
#endif
}

void WriteLines(const FilePath& path, const std::vector<std::string>& lines) {
    WriteFileBytes(path, JoinLinesCrLf(lines));
}

}  // namespace vorlat
