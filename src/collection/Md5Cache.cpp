/*
 * Keeps MD5s between audits in a text file: a heading line, one line per file with digest, size,
 * modification time and escaped path, and a last line with the number of entries. Reading is all
 * or nothing, so a cut or altered file yields an empty cache. Find and Put mark the entries used
 * in this run, and Write uses those marks to drop entries of files that are gone.
 */
#include "collection/Md5Cache.h"

#include <charconv>

#include "platform/Files.h"
#include "platform/OutputFile.h"
#include "platform/TextLines.h"

namespace vorlat {
namespace {

constexpr std::string_view kFirstLine = "vorlat-md5-cache 1";
constexpr std::string_view kLastLine = "end ";

// Paths may hold any byte but "/" and NUL: control bytes, blanks at the end and "%" are
// written as %XX so that a line is one entry.
std::string EscapePath(std::string_view path) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        // Without the cast, UTF-8 bytes from 0x80 up could be negative, pass the test below and
        // index outside the digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '%') {
            // "50%.txt" becomes "50%25.txt".
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

bool UnescapePath(std::string_view text, std::string& path) {
    path.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            path += text[i];
            continue;
        }
        unsigned value = 0;
        // Two characters must follow the "%"; a path cut inside an escape is refused.
        if (i + 2 >= text.size()) return false;
        const auto [end, error] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (error != std::errc() || end != text.data() + i + 3) return false;
        path += static_cast<char>(value);
        i += 2;
    }
    return true;
}

// Takes one number and the blank behind it off the front of rest: "123 456 a" gives 123 and leaves
// "456 a". A number that overflows or lacks the blank fails.
template <class Number>
bool ReadNumber(std::string_view& rest, Number& number) {
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc() || end == rest.data() + rest.size() || *end != ' ') return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()) + 1);
    return true;
}

}  // namespace

bool Md5Cache::Read(const FilePath& file) {
    entries_.clear();
    // No file yet is a normal start, not damage.
    if (!FileExists(file)) return true;
    std::string text;
    try {
        text = ReadFileBytes(file);
    } catch (const std::exception&) {
        return false;
    }
    return Parse(text);
}

bool Md5Cache::Parse(std::string_view text) {
    entries_.clear();
    LineCursor lines(text);
    std::string_view line;
    if (!lines.Next(line) || line != kFirstLine) return false;
    std::size_t count = 0;
    std::string path;
    while (lines.Next(line)) {
        // An entry cannot be mistaken for this line, since "n" is no hex digit.
        if (line.starts_with(kLastLine)) {
            std::size_t written = 0;
            std::string_view rest = line.substr(kLastLine.size());
            const auto [end, error] =
                std::from_chars(rest.data(), rest.data() + rest.size(), written);
            // The count must match and nothing may follow, which exposes lost or added lines.
            const bool whole = error == std::errc() && end == rest.data() + rest.size() &&
                               written == count && !lines.Next(line);
            if (!whole) entries_.clear();
            return whole;
        }
        Entry entry;
        // 32 hex digits, a blank and at least one more character.
        if (line.size() < 34 || line[32] != ' ' || !ParseMd5Hex(line.substr(0, 32), entry.digest))
            break;
        std::string_view rest = line.substr(33);
        if (!ReadNumber(rest, entry.stamp.size) || !ReadNumber(rest, entry.stamp.modified) ||
            rest.empty() || !UnescapePath(rest, path))
            break;
        entries_[path] = entry;
        ++count;
    }
    // Reached on a malformed line or when the closing line is absent; entries read so far are
    // discarded too.
    entries_.clear();
    return false;
}

bool Md5Cache::Find(const std::string& path, const FileStamp& stamp, Md5Digest& digest) {
    const auto found = entries_.find(path);
    if (found == entries_.end() || found->second.stamp != stamp) return false;
    found->second.seen = true;
    digest = found->second.digest;
    return true;
}

void Md5Cache::Put(const std::string& path, const FileStamp& stamp, const Md5Digest& digest) {
    entries_[path] = {stamp, digest, true};
}

// Writes a new file beside the old one and then moves it over, so a failure while writing leaves
// the old cache in place.
void Md5Cache::Write(const FilePath& file, const std::vector<std::string>& walkedFolders) const {
    const auto walked = [&](const std::string& path) {
        for (const std::string& folder : walkedFolders)
            if (path.size() > folder.size() && path.starts_with(folder)) return true;
        return false;
    };
    std::filesystem::path tempNative = file.Native();
    tempNative += ".new";
    const FilePath temp(tempNative, file.Text() + ".new");
    std::size_t count = 0;
    {
        OutputFile out(temp);
        out.Write(std::string(kFirstLine) + "\r\n");
        std::string line;
        for (const auto& [path, entry] : entries_) {
            // An unseen entry goes only if its folder was walked; those under roots not part of
            // this audit are kept.
            if (!entry.seen && walked(path)) continue;
            line = Md5Hex(entry.digest);
            line += ' ';
            line += std::to_string(entry.stamp.size);
            line += ' ';
            line += std::to_string(entry.stamp.modified);
            line += ' ';
            line += EscapePath(path);
            line += "\r\n";
            out.Write(line);
            ++count;
        }
        out.Write(std::string(kLastLine) + std::to_string(count) + "\r\n");
        // The file has to be closed before it is moved.
        out.Close();
    }
    MoveFileOver(temp, file);
}

}  // namespace vorlat
