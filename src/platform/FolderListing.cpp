/*
 * Lists a folder in one pass, giving each entry its kind, size and modification time, and takes
 * the same size and time from a file already open. Both routes convert times through one helper
 * per system, Ticks or Nanoseconds, so a stamp from a listing can be compared with one from an
 * open file. A listing that breaks off midway returns false but leaves the entries read so far in
 * the vector.
 */
#include "platform/FolderListing.h"

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <memory>

#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/Files.h"

namespace vorlat {

#ifdef _WIN32

namespace {

std::int64_t Ticks(const FILETIME& time) {
    return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) |
                                     time.dwLowDateTime);
}

}  // namespace

bool ListFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries,
                std::string& error) {
    entries.clear();
    const std::wstring pattern = (folder / L"*").wstring();
    WIN32_FIND_DATAW data;
    // Large fetches: a layout folder holds a thousand files, fetched in a few calls.
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        error = SystemErrorText(static_cast<int>(GetLastError()));
        return false;
    }
    do {
        const std::wstring_view name(data.cFileName);
        if (name == L"." || name == L"..") continue;
        FolderEntry entry;
        entry.name = Utf8Path(std::filesystem::path(name));
        const bool reparse = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        const bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // A folder behind a reparse point, such as a junction, stays in the list with both flags
        // false, while the POSIX version leaves a link to a folder out altogether.
        entry.isFolder = directory && !reparse;
        entry.isFile = !directory;
        entry.stamp.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
        entry.stamp.modified = Ticks(data.ftLastWriteTime);
        entries.push_back(std::move(entry));
    } while (FindNextFileW(find, &data));
    // Read before FindClose, which may overwrite it. The loop ends on failure as well as at the
    // end, and only ERROR_NO_MORE_FILES means the listing is complete.
    const DWORD last = GetLastError();
    FindClose(find);
    if (last != ERROR_NO_MORE_FILES) {
        error = SystemErrorText(static_cast<int>(last));
        return false;
    }
    return true;
}

FileStamp StampOfOpenFile(std::FILE* file) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return {};
    return {(std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
            Ticks(info.ftLastWriteTime)};
}

#else

namespace {

// Whole seconds and the remainder in one number: 2 s and 5 ns give 2000000005. In 64 bits this
// lasts until the year 2262.
std::int64_t Nanoseconds(const struct stat& status) {
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// What the permission bits allow this process; the superuser reads everything.
bool MayRead(const struct stat& status) {
    static const uid_t user = geteuid();
    static const gid_t group = getegid();
    if (user == 0) return true;
    if (status.st_uid == user) return (status.st_mode & S_IRUSR) != 0;
    if (status.st_gid == group) return (status.st_mode & S_IRGRP) != 0;
    return (status.st_mode & S_IROTH) != 0;
}

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

}  // namespace

bool ListFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries,
                std::string& error) {
    entries.clear();
    std::unique_ptr<DIR, FolderCloser> listing(opendir(folder.c_str()));
    if (!listing) {
        error = SystemErrorText(errno);
        return false;
    }
    // The descriptor belongs to listing and must not be closed separately. It lets fstatat look
    // names up relative to the folder, without building full paths.
    const int descriptor = dirfd(listing.get());
    // readdir returns null both at the end and on an error; errno, cleared beforehand, is what
    // tells them apart after the loop.
    errno = 0;
    while (const dirent* item = readdir(listing.get())) {
        const std::string_view name(item->d_name);
        if (name == "." || name == "..") continue;
        struct stat status {};
        // The link itself first: a link to a folder is never entered, so no link makes a loop.
        if (fstatat(descriptor, item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        FolderEntry entry;
        entry.name = std::string(name);
        // For a link the second fstatat overwrites status with that of the target, so the size,
        // time and permissions below are the target's. A broken link, or one to anything but a
        // plain file, is left out.
        if (S_ISLNK(status.st_mode) &&
            (fstatat(descriptor, item->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode)))
            continue;
        entry.isFolder = S_ISDIR(status.st_mode) && item->d_type != DT_LNK;
        entry.isFile = S_ISREG(status.st_mode);
        if (!entry.isFolder && !entry.isFile) continue;
        entry.readable = MayRead(status);
        entry.stamp = {static_cast<std::uint64_t>(status.st_size), Nanoseconds(status)};
        entries.push_back(std::move(entry));
        errno = 0;
    }
    if (errno != 0) {
        error = SystemErrorText(errno);
        return false;
    }
    return true;
}

FileStamp StampOfOpenFile(std::FILE* file) {
    struct stat status {};
    // A failed query gives the zero stamp instead of an error.
    if (fstat(fileno(file), &status) != 0) return {};
    return {static_cast<std::uint64_t>(status.st_size), Nanoseconds(status)};
}

#endif

}  // namespace vorlat
