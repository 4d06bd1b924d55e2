/*
 * Spreads a list of proxies over the entries of an aria2 input file and writes the result under
 * another name beside it. The list route reads the proxy file, drops SOCKS lines, builds the
 * output name and hands the parsed input to the function that does the assignment. That function
 * is also called with an already prepared list. The path helpers work on the text of the name
 * alone and touch no disk.
 */
#include "queue/Aria2Queue.h"

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "queue/OutputGuard.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kSaved{"Файл очереди сохранен в файле "};
constexpr Cp1251Literal kSocksSkipped{"Прокси SOCKS пропущено (aria2 их не поддерживает) "};

// The extension with its dot; none for a name that only starts with a dot.
std::string_view ExtensionOf(std::string_view path) {
    // Only the part after the folder is searched, so a dot in a folder name is not taken for an
    // extension: "/q.d/list" has none.
    const std::string_view name = std::string_view(path).substr(FolderOf(path).size());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot);
}

}  // namespace

std::string OutputBeside(std::string_view inputFile, std::string_view stem) {
    return FolderOf(inputFile) + std::string(stem) + std::string(ExtensionOf(inputFile));
}

std::string Aria2LogOf(std::string_view inputFile) {
    // The extension is cut by its length, so "/q/list.txt" loses four characters and becomes
    // "/q/list.log", while "/q/list" simply gains ".log".
    return std::string(inputFile.substr(0, inputFile.size() - ExtensionOf(inputFile).size())) +
           ".log";
}

bool IntegrateAria2Proxies(const Aria2File& file, const std::vector<std::string>& proxyLines,
                           std::string_view inputFile, std::string_view outputFile) {
    // The test for an empty proxy list also protects the modulo below from a zero divisor.
    if (proxyLines.empty() || file.entries.empty()) return false;
    EnsureOutputIsNotQueue(FilePath(inputFile), FilePath(outputFile));
    std::string text = file.preamble;
    // With two proxies and three entries the entries get proxies 0, 1 and 0.
    for (std::size_t i = 0; i < file.entries.size(); ++i)
        text += EntryWithProxy(file.entries[i], Aria2ProxyValue(proxyLines[i % proxyLines.size()]),
                               file.lineEnd);
    WriteFileBytes(FilePath(outputFile), text);
    return true;
}

void IntegrateAria2ProxyList(std::string_view inputFile, std::string_view proxyFile, LogSink& log) {
    std::vector<std::string> proxies;
    std::size_t skipped = 0;
    if (const FilePath list(proxyFile); FileExists(list)) {
        for (auto& line : ReadLines(list)) {
            if (IsSocksProxy(line))
                ++skipped;
            else
                proxies.push_back(std::move(line));
        }
    }
    // Logged before the integration, so the count appears even when every line was SOCKS and no
    // file is written.
    if (skipped > 0) log.Add(kSocksSkipped + std::to_string(skipped));
    const std::string output = OutputBeside(inputFile, "ProxyAdd");
    if (IntegrateAria2Proxies(ParseAria2File(ReadFileBytes(FilePath(inputFile))), proxies,
                              inputFile, output))
        log.Add(kSaved + output);
}

}  // namespace vorlat
