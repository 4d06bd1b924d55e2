#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// aria2's input files and saved sessions: an entry is a line of URIs separated by TAB, then
// option lines that begin with white space ("name=value"); "#" lines are comments. Every line
// keeps its own bytes and line end, so what is not changed is written back as it was read.
namespace vorlat {

struct Aria2Entry {
    // The URI line, then every line up to the next URI line (options, comments, blank lines),
    // each with its line end.
    std::vector<std::string> lines;

    std::vector<std::string> Uris() const;
    // The value of the last option line of that name; empty when there is none.
    std::string Option(std::string_view name) const;
    // The proxy the entry goes through: all-proxy, else http-proxy, else https-proxy.
    std::string Proxy() const;
};

struct Aria2File {
    std::string preamble;  // comments and blank lines before the first entry
    std::vector<Aria2Entry> entries;
    std::string lineEnd = "\r\n";  // the first line end of the file, for lines added
};

Aria2File ParseAria2File(std::string_view bytes);

// A ReGet queue has its marker line or its download elements; any other file that names a URI
// ("://") is aria2's. A file with neither stays with the ReGet commands, which leave it alone.
bool IsAria2Input(std::string_view bytes);

// The entry with "all-proxy=<value>" in place of its all-proxy, http-proxy and https-proxy
// lines (the first keeps its place, the others go), or added after its last option line; an
// added line ends as the entry's lines do, or with lineEnd when none of them has an end.
std::string EntryWithProxy(const Aria2Entry& entry, std::string_view value,
                           std::string_view lineEnd);

// The proxy of a proxy-list line as all-proxy takes it: "http://" is put before a bare
// address, an empty line stays empty.
std::string Aria2ProxyValue(std::string_view proxyLine);

// Whether a proxy-list line names a SOCKS proxy, which aria2 cannot use.
bool IsSocksProxy(std::string_view proxyLine);

// The paths of aria2's log lines "Download complete: <path>", in log order.
std::vector<std::string> CompletedDownloads(std::string_view log);

// Whether a completed path is this entry's file: dir/out (dir absent: any path ending in
// /out), or the URI's last part when the entry has no out.
bool EntryWroteFile(const Aria2Entry& entry, std::string_view path);

// The completed paths of a log, found by their last part, so that a long list is matched
// without comparing every entry with every path.
class CompletedFiles {
public:
    explicit CompletedFiles(const std::vector<std::string>& paths);
    // Whether one of the paths is the entry's file (EntryWroteFile).
    bool Holds(const Aria2Entry& entry) const;

private:
    std::unordered_map<std::string, std::vector<std::string>> byLastPart_;
};

}  // namespace vorlat
