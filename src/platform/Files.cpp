#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/PlatformError.h"
#include "platform/TextLines.h"

namespace vorlat {
namespace {

[[noreturn]] void ThrowOpenError(std::string_view path, int err) {
    throw PlatformError("Cannot open file \"" + std::string(path) + "\". " + SystemErrorText(err));
}

[[noreturn]] void ThrowCreateError(std::string_view path, int err) {
    throw PlatformError("Cannot create file \"" + std::string(path) + "\". " + SystemErrorText(err));
}

}  // namespace

std::string SystemErrorText(int error) {
    return Utf8ToCp1251Lossy(std::strerror(error));
}

FileHandle OpenFileForReading(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) ThrowOpenError(FromNativePath(path), EISDIR);
    FileHandle f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        const int err = errno;
        ThrowOpenError(FromNativePath(path), err);
    }
    return f;
}

void ThrowReadError(const std::filesystem::path& path, int error) {
    throw PlatformError("Read error in file \"" + FromNativePath(path) + "\". " +
                        SystemErrorText(error));
}

std::filesystem::path NativePath(std::string_view path) {
    return std::filesystem::path(Cp1251ToUtf8(path));
}

std::string FromNativePath(const std::filesystem::path& path) {
    return Utf8ToCp1251Lossy(path.native());
}

bool FileExists(std::string_view path) {
    return !path.empty() && FileExistsAt(NativePath(path));
}

bool FileExistsAt(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool DirectoryExists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(NativePath(path), ec);
}

std::string ReadFileBytes(std::string_view path) {
    return ReadFileBytesAt(NativePath(path));
}

std::string ReadFileBytesAt(const std::filesystem::path& path) {
    FileHandle f = OpenFileForReading(path);
    std::string bytes;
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

std::vector<std::string> ReadLines(std::string_view path) {
    return SplitLines(ReadFileBytes(path));
}

std::vector<std::string> ReadLinesAt(const std::filesystem::path& path) {
    return SplitLines(ReadFileBytesAt(path));
}

void WriteFileBytes(std::string_view path, std::string_view bytes) {
    WriteFileBytesAt(NativePath(path), bytes);
}

void WriteFileBytesAt(const std::filesystem::path& path, std::string_view bytes) {
    if (path.empty()) ThrowCreateError("", ENOENT);
    std::filesystem::path target = path;
    std::error_code ec;
    // A link is written through: the file it points to is replaced and the link stays.
    if (std::filesystem::is_symlink(target, ec)) {
        auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec) target = std::move(resolved);
    }
    // An existing file keeps its permissions, and one that may not be written is not replaced.
    struct stat existing {};
    mode_t mode;
    if (::stat(target.c_str(), &existing) == 0) {
        if (::access(target.c_str(), W_OK) != 0) {
            const int err = errno;
            ThrowCreateError(FromNativePath(path), err);
        }
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::string temp =
        (target.parent_path() / ("." + target.filename().native() + ".XXXXXX")).native();
    if (target.parent_path().empty()) temp = "." + target.filename().native() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int err = errno;
        ThrowCreateError(FromNativePath(path), err);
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
    if (ok && ::fchmod(fd, mode) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        std::remove(temp.c_str());
        throw PlatformError("Cannot write file \"" + FromNativePath(path) + "\". " +
                            SystemErrorText(err));
    }
}

void WriteLines(std::string_view path, const std::vector<std::string>& lines) {
    WriteFileBytes(path, JoinLinesCrLf(lines));
}

void WriteLinesAt(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    WriteFileBytesAt(path, JoinLinesCrLf(lines));
}

}  // namespace vorlat
