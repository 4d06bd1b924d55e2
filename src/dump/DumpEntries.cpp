/*
 * Streams the contents of a dump to a DumpEntryConsumer, block by block, without holding an entry
 * whole. ReadDumpEntries chooses by name: a .sql file is read directly, anything else through
 * libarchive. Both ways call BeginEntry, then Data and Progress for each block, then EndEntry; a
 * skipped archive entry gives Progress alone. When reading fails midway the exception leaves
 * without EndEntry, so a consumer must not take an entry as complete before that call. The bytes
 * given to Data lie in a buffer that is reused, so a consumer copies what it keeps.
 */
#include "dump/DumpEntries.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <cerrno>
#include <clocale>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "dump/DumpTexts.h"
#include "platform/AsciiText.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"

namespace vorlat {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

std::uint64_t FileSize(const FilePath& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path.Native(), error);
    // The size serves only as the total for Progress, so a failure here gives 0 rather than ending
    // the import.
    return error ? 0 : size;
}

void ReadPlainSql(const FilePath& path, DumpEntryConsumer& consumer) {
    // Opened before BeginEntry, so a file that cannot be opened throws before the consumer hears
    // of an entry.
    FileHandle file = OpenFileForReading(path);
    const std::uint64_t total = FileSize(path);
    consumer.BeginEntry(DumpEntryKind::Sql, FromNativePath(path.Native().filename()));
    std::vector<char> block(kBlockSize);
    std::uint64_t done = 0;
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
        // Zero bytes can mean the end or an error, and only ferror tells them apart.
        if (got == 0) {
            if (std::ferror(file.get())) ThrowReadError(path, errno);
            break;
        }
        done += got;
        consumer.Data(std::string_view(block.data(), got));
        consumer.Progress(done, total);
    }
    consumer.EndEntry();
}

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};

// The message belongs to the archive, so it is copied into the exception before unwinding frees
// the archive.
[[noreturn]] void ThrowArchiveError(const FilePath& path, archive* a) {
    const char* text = archive_error_string(a);
    throw PlatformError(kBrokenArchive + path.Text() + ". " +
                        Utf8ToCp1251Lossy(text ? text : "unknown error"));
}

std::string EntryName(archive_entry* entry) {
#ifdef _WIN32
    // The wide name: the narrow one goes through the ANSI code page and loses what it lacks.
    if (const wchar_t* wide = archive_entry_pathname_w(entry))
        return Utf8Path(std::filesystem::path(wide));
#endif
    // The UTF-8 form is null when the name cannot be converted; then the stored bytes are taken as
    // they are, and a missing name becomes empty.
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
    const char* name = archive_entry_pathname(entry);
    return name ? name : "";
}

// A .gz, .bz2 or .xz that is not a packed tar holds one file: read as that, whatever its first
// bytes look like (zero bytes would pass for an empty tar).
bool IsBarePackedFile(std::string_view name) {
    // "fiction.sql.gz" is bare; "dumps.tar.gz" is not, as ".tar" is left once ".gz" is cut. ".tgz"
    // matches no packing here and so is also read as a tar.
    for (std::string_view packing : {".gz", ".bz2", ".xz", ".lzma"})
        if (ascii::EndsWithLetters(name, packing)) {
            name.remove_suffix(packing.size());
            return !ascii::EndsWithLetters(name, ".tar");
        }
    return false;
}

#ifndef _WIN32
// libarchive converts entry names through the thread's locale; in UTF-8 a name flagged as UTF-8
// comes through whatever locale the program runs in (in "C" it would be lost).
class Utf8ThreadLocale {
public:
    Utf8ThreadLocale() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {
        // If the system has no "C.UTF-8", the thread keeps its own locale and the destructor does
        // nothing.
        if (utf8_) previous_ = uselocale(utf8_);
    }
    ~Utf8ThreadLocale() {
        if (!utf8_) return;
        // The old locale comes back first, since a locale still in use by the thread must not be
        // freed.
        uselocale(previous_);
        freelocale(utf8_);
    }
    // A copy would free the same locale twice.
    Utf8ThreadLocale(const Utf8ThreadLocale&) = delete;
    Utf8ThreadLocale& operator=(const Utf8ThreadLocale&) = delete;

private:
    locale_t utf8_;
    locale_t previous_{};
};
#endif

void ReadArchive(const FilePath& path, DumpEntryConsumer& consumer, bool everyEntry) {
#ifdef _WIN32
    // Names stored without a Unicode flag are read in the code page of the C runtime's locale.
    static std::once_flag localeSet;
    // This changes the locale of the whole process, hence once and not for every archive.
    std::call_once(localeSet, [] { std::setlocale(LC_CTYPE, ""); });
#else
    // Must live through the loop below, because names are converted when EntryName asks for them,
    // not when the archive is opened.
    const Utf8ThreadLocale utf8Names;
#endif
    std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
    if (!IsBarePackedFile(path.Text())) {
        archive_read_support_format_rar(a.get());
        archive_read_support_format_rar5(a.get());
        archive_read_support_format_7zip(a.get());
        archive_read_support_format_zip(a.get());
        archive_read_support_format_tar(a.get());
    }
    // Raw accepts any data but bids lowest, so beside the other formats it gets only what none of
    // them recognises; for a bare packed file it is the sole format.
    archive_read_support_format_raw(a.get());
    archive_read_support_filter_gzip(a.get());
    archive_read_support_filter_bzip2(a.get());
    archive_read_support_filter_xz(a.get());
    archive_read_support_filter_lzma(a.get());
    OpenFileForReading(path);  // the platform's message for a missing or unreadable file
#ifdef _WIN32
    const int opened = archive_read_open_filename_w(a.get(), path.Native().c_str(), kBlockSize);
#else
    const int opened = archive_read_open_filename(a.get(), path.Native().c_str(), kBlockSize);
#endif
    if (opened != ARCHIVE_OK) ThrowArchiveError(path, a.get());
    const std::uint64_t total = FileSize(path);
    const std::string outerName = FromNativePath(path.Native().filename());

    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        // Warnings let the entry be read all the same; ARCHIVE_FAILED and ARCHIVE_FATAL are lower
        // than ARCHIVE_WARN and throw.
        if (status < ARCHIVE_WARN) ThrowArchiveError(path, a.get());
        std::string name = EntryName(entry);
        // The format is known only after a header has been read, so this cannot be asked before
        // the loop.
        if (archive_format(a.get()) == ARCHIVE_FORMAT_RAW) {
            // A bare packed file: its entry is named after the file, without the packing.
            name = outerName.substr(0, outerName.find_last_of('.'));
            // "fiction.sql.gz" becomes "fiction.sql", while "fiction.gz" becomes "fiction" and
            // then "fiction.sql", so a bare file without a known extension is taken as SQL.
            if (!ascii::EndsWithLetters(name, ".csv") && !ascii::EndsWithLetters(name, ".sql"))
                name += ".sql";
        }
        DumpEntryKind kind = DumpEntryKind::Other;
        // The call stands first because it also fills kind; with everyEntry tested first it would
        // be skipped, and every entry would come out as Other.
        const bool wanted = DumpEntryKindOf(name, kind) || everyEntry;
        // Folders and links are passed over even when every entry is asked for. The next header
        // call skips their data.
        if (archive_entry_filetype(entry) != AE_IFREG || !wanted) {
            // Filter -1 counts the packed bytes taken from the file itself, which is what total
            // measures; unpacked bytes would run past it.
            consumer.Progress(static_cast<std::uint64_t>(archive_filter_bytes(a.get(), -1)), total);
            continue;
        }
        consumer.BeginEntry(kind, name);
        for (;;) {
            const void* data = nullptr;
            std::size_t size = 0;
            la_int64_t offset = 0;
            const int read = archive_read_data_block(a.get(), &data, &size, &offset);
            if (read == ARCHIVE_EOF) break;
            if (read < ARCHIVE_WARN) ThrowArchiveError(path, a.get());
            consumer.Data(std::string_view(static_cast<const char*>(data), size));
            consumer.Progress(static_cast<std::uint64_t>(archive_filter_bytes(a.get(), -1)), total);
        }
        consumer.EndEntry();
    }
}

}  // namespace

bool DumpEntryKindOf(std::string_view name, DumpEntryKind& kind) {
    // Only the last part of the path counts, so a folder named "old.sql" does not make its files
    // SQL.
    const std::string_view last = ascii::LastPathPart(name);
    if (ascii::EndsWithLetters(last, ".sql")) {
        kind = DumpEntryKind::Sql;
        return true;
    }
    if (ascii::EndsWithLetters(last, ".csv")) {
        kind = DumpEntryKind::Csv;
        return true;
    }
    // Leaves kind untouched, so ReadArchive's Other stands.
    return false;
}

std::string DumpBaseName(std::string_view fileName) {
    std::string name(ascii::LastPathPart(fileName));
    static constexpr std::string_view kExtensions[] = {".sql", ".csv", ".rar", ".7z",  ".zip",
                                                       ".tar", ".gz",  ".tgz", ".bz2", ".xz"};
    // Repeats until a whole pass strips nothing, as extensions can be stacked in an order other
    // than the list's: "fiction.sql.gz" loses ".gz" in the first pass and ".sql" in the second.
    // The size test keeps a name that is nothing but an extension, such as ".sql", from becoming
    // empty.
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (std::string_view extension : kExtensions)
            if (name.size() > extension.size() && ascii::EndsWithLetters(name, extension)) {
                name.resize(name.size() - extension.size());
                stripped = true;
            }
    }
    return name;
}

void ReadDumpEntries(const FilePath& path, DumpEntryConsumer& consumer) {
    if (ascii::EndsWithLetters(path.Text(), ".sql"))
        ReadPlainSql(path, consumer);
    else
        ReadArchive(path, consumer, false);
}

void ReadEveryArchiveEntry(const FilePath& path, DumpEntryConsumer& consumer) {
    ReadArchive(path, consumer, true);
}

}  // namespace vorlat
