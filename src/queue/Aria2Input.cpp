/*
 * Reads aria2 input text into entries, changes an entry's proxy, and matches entries with the
 * downloads a log reports complete. ParseAria2File cuts the bytes into lines that keep their ends,
 * and the entry methods interpret those lines anew on each call, so there is no parsed copy to
 * keep in step. For matching, CompletedDownloads takes the paths from the log, CompletedFiles
 * groups them by last part, and EntryWroteFile decides on the full name.
 */
#include "queue/Aria2Input.h"

#include "platform/AsciiText.h"
#include "platform/Cp1251.h"

namespace vorlat {
namespace {

constexpr std::string_view kCompleteMark = "Download complete: ";
constexpr std::string_view kNewLineIndent = "  ";

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The line without its line end.
std::string_view TextOf(std::string_view line) {
    // LF goes before CR, so that "\r\n" is removed whole; at most one of each is taken.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Whatever TextOf leaves off: "\r\n", "\n", or nothing for a last line without an end. The view
// points into the given line.
std::string_view EndOf(std::string_view line) {
    return line.substr(TextOf(line).size());
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Any text that starts in the first column and is not a comment counts; no "://" is asked for.
bool IsUriLine(std::string_view line) {
    const std::string_view text = TextOf(line);
    return !text.empty() && !IsBlank(text.front()) && text.front() != '#';
}

bool IsOptionLine(std::string_view line) {
    const std::string_view text = TextOf(line);
    return !text.empty() && IsBlank(text.front()) && !Trim(text).empty();
}

// The name and value of an option line ("  name=value"); an empty name for anything else.
std::pair<std::string_view, std::string_view> NameValueOf(std::string_view line) {
    if (!IsOptionLine(line)) return {};
    const std::string_view option = Trim(TextOf(line));
    // Split at the first '=', so a value may hold more of them: "  header=a=b" gives "header" and
    // "a=b".
    const std::size_t equals = option.find('=');
    if (equals == std::string_view::npos) return {};
    return {Trim(option.substr(0, equals)), Trim(option.substr(equals + 1))};
}

bool IsProxyOption(std::string_view line) {
    const std::string_view name = NameValueOf(line).first;
    return name == "all-proxy" || name == "http-proxy" || name == "https-proxy";
}

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' not followed by two hex digits is kept as it is. Decoded text is not decoded
        // again: "%2541" becomes "%41".
        if (text[i] == '%' && i + 2 < text.size() && ascii::HexValue(text[i + 1]) >= 0 &&
            ascii::HexValue(text[i + 2]) >= 0) {
            decoded +=
                static_cast<char>(ascii::HexValue(text[i + 1]) * 16 + ascii::HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The name aria2 gives a download without out=: the last part of the URI's path.
std::string UriFileName(std::string_view uri) {
    const std::size_t scheme = uri.find("://");
    if (scheme != std::string_view::npos) uri.remove_prefix(scheme + 3);
    // The query goes before the last slash is sought, as it may hold slashes too:
    // "host/a/b%20c.zip?p=x/y" gives "b c.zip".
    uri = uri.substr(0, uri.find_first_of("?#"));
    const std::size_t slash = uri.find('/');
    // With no slash there is no path; going on would return the host as the file name.
    if (slash == std::string_view::npos) return {};
    return PercentDecoded(uri.substr(uri.rfind('/') + 1));
}

// Lets paths written with either kind of slash compare equal.
std::string Slashed(std::string_view path) {
    std::string slashed(path);
    for (char& c : slashed)
        if (c == '\\') c = '/';
    return slashed;
}

// The file name aria2 gives the entry: out, else the first URI's last part.
std::string EntryFileName(const Aria2Entry& entry) {
    std::string name = entry.Option("out");
    if (name.empty()) {
        const std::vector<std::string> uris = entry.Uris();
        if (!uris.empty()) name = UriFileName(uris.front());
    }
    return name;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::vector<std::string> Aria2Entry::Uris() const {
    std::vector<std::string> uris;
    if (lines.empty()) return uris;
    std::string_view rest = TextOf(lines.front());
    while (!rest.empty()) {
        const std::size_t tab = rest.find('\t');
        const std::string_view uri = Trim(rest.substr(0, tab));
        if (!uri.empty()) uris.emplace_back(uri);
        // Must leave before the prefix is removed: npos + 1 wraps to 0, so the last URI would be
        // read again without end.
        if (tab == std::string_view::npos) break;
        rest.remove_prefix(tab + 1);
    }
    return uris;
}

std::string Aria2Entry::Option(std::string_view name) const {
    std::string value;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto [key, found] = NameValueOf(lines[i]);
        if (key == name) value = found;
    }
    return value;
}

std::string Aria2Entry::Proxy() const {
    for (const char* name : {"all-proxy", "http-proxy", "https-proxy"}) {
        std::string value = Option(name);
        // An option set to nothing counts as absent, and the next name is tried.
        if (!value.empty()) return value;
    }
    return {};
}

// No byte is dropped: the preamble followed by the lines of all entries gives the input again.
Aria2File ParseAria2File(std::string_view bytes) {
    Aria2File file;
    const std::size_t firstEnd = bytes.find('\n');
    if (firstEnd != std::string_view::npos)
        file.lineEnd = firstEnd > 0 && bytes[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // Counts the LF into the line; a last line without one takes all that is left.
        const std::size_t size = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view line = bytes.substr(0, size);
        bytes.remove_prefix(size);
        if (IsUriLine(line)) file.entries.emplace_back();
        if (file.entries.empty())
            file.preamble += line;
        else
            file.entries.back().lines.emplace_back(line);
    }
    return file;
}

bool IsAria2Input(std::string_view bytes) {
    return !Contains(bytes, "Generated by ReGet") && !Contains(bytes, "<Download") &&
           Contains(bytes, "://");
}

// Works in up to three passes: learn the entry's indent and line end, replace the proxy lines,
// and, if there were none, copy the lines again with one added. With value "v", the lines "
// http-proxy=a", "  out=f", "  https-proxy=b" become "  all-proxy=v", "  out=f".
std::string EntryWithProxy(const Aria2Entry& entry, std::string_view value,
                           std::string_view fileLineEnd) {
    const std::vector<std::string>& lines = entry.lines;
    // A new line goes after the last option line, indented as the first one, ended as the
    // entry's lines are.
    std::size_t after = 0;
    std::string indent(kNewLineIndent);
    std::string lineEnd(fileLineEnd);
    bool indentFound = false, endFound = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && IsOptionLine(lines[i])) {
            // Stays 0 when the entry has no options, which puts the new line right below the URIs.
            // Comments and blank lines after the last option stay behind the new line.
            after = i;
            if (!indentFound) indent = lines[i].substr(0, lines[i].find_first_not_of(" \t"));
            indentFound = true;
        }
        if (!endFound && !EndOf(lines[i]).empty()) lineEnd = std::string(EndOf(lines[i]));
        endFound = endFound || !EndOf(lines[i]).empty();
    }

    std::string text;
    bool placed = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (i > 0 && IsProxyOption(line)) {
            if (placed) continue;  // a later proxy line would override the one written
            placed = true;
            text += line.substr(0, line.find_first_not_of(" \t"));
            text += "all-proxy=";
            text += value;
            text += EndOf(line);
            continue;
        }
        text += line;
    }
    if (placed) return text;

    // The pass above has already copied every line into the text, so it is emptied before the
    // lines are added again.
    text.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i != after) continue;
        // The file's last line may lack an end; without one the new option would run on in the
        // same line.
        if (EndOf(lines[i]).empty()) text += lineEnd;
        text += indent;
        text += "all-proxy=";
        text += value;
        text += lineEnd;
    }
    return text;
}

std::string Aria2ProxyValue(std::string_view proxyLine) {
    const std::string_view proxy = Trim(proxyLine);
    if (proxy.empty() || Contains(proxy, "://")) return std::string(proxy);
    return "http://" + std::string(proxy);
}

bool IsSocksProxy(std::string_view proxyLine) {
    const std::string lower = ascii::ToLower(Trim(proxyLine));
    const std::size_t scheme = lower.find("://");
    return scheme != std::string::npos && lower.rfind("socks", 0) == 0 &&
           lower.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == scheme;
}

std::vector<std::string> CompletedDownloads(std::string_view log) {
    std::vector<std::string> paths;
    while (!log.empty()) {
        const std::size_t end = log.find('\n');
        const std::string_view line =
            TextOf(log.substr(0, end == std::string_view::npos ? log.size() : end + 1));
        log.remove_prefix(end == std::string_view::npos ? log.size() : end + 1);
        // The mark may stand anywhere in the line, so whatever the log puts before it is skipped.
        // The path runs to the line's end, untrimmed.
        const std::size_t mark = line.find(kCompleteMark);
        if (mark != std::string_view::npos)
            paths.emplace_back(line.substr(mark + kCompleteMark.size()));
    }
    return paths;
}

bool EntryWroteFile(const Aria2Entry& entry, std::string_view path) {
    const std::string name = EntryFileName(entry);
    if (name.empty()) return false;
    const std::string written = Slashed(path);
    std::string dir = Slashed(entry.Option("dir"));
    // The slash before the name keeps "b.zip" from matching a path that ends in "ab.zip".
    if (dir.empty()) return written == Slashed(name) || EndsWith(written, "/" + Slashed(name));
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // The root folder already ends in a slash and gets no second one. A dir of "C:\d\" with the
    // name "f.zip" is compared as "C:/d/f.zip", case-sensitively.
    return written == (dir == "/" ? dir : dir + "/") + Slashed(name);
}

// Files of the same name in different folders share a key, hence a list of paths for each.
CompletedFiles::CompletedFiles(const std::vector<std::string>& paths) {
    for (const auto& path : paths)
        byLastPart_[std::string(ascii::LastPathPart(path))].push_back(path);
}

bool CompletedFiles::Holds(const Aria2Entry& entry) const {
    const std::string name = EntryFileName(entry);
    if (name.empty()) return false;
    // An out value may include folders, so its last part alone is looked up; the full comparison
    // below then settles which path, if any, is the entry's.
    const auto found = byLastPart_.find(std::string(ascii::LastPathPart(name)));
    if (found == byLastPart_.end()) return false;
    for (const auto& path : found->second)
        if (EntryWroteFile(entry, path)) return true;
    return false;
}

}  // namespace vorlat
