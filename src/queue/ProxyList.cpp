#include "queue/ProxyList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Cp1251Literal.h"
#include "platform/Files.h"
#include "platform/LocaleOrder.h"
#include "queue/OutputGuard.h"

namespace vorlat {
namespace {

constexpr Cp1251Literal kUnique{"Всего уникальных адр. прокси "};

}  // namespace

std::vector<std::string> UniqueProxyLines(std::vector<std::string> lines) {
    // The user's locale order, as the user reads the list. Lines it holds equal are ordered by
    // their bytes, so that identical lines always meet even when a case variant came between
    // them in the file ("A", "a", "A").
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        const int order = CompareUserLocale(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    std::vector<std::string> unique;
    std::string_view last;  // starts empty, which drops empty lines
    for (const auto& line : lines) {
        if (line == last) continue;
        unique.push_back(line);
        last = line;
    }
    return unique;
}

void UniqueProxyFile(const FilePath& file, const FilePath& queueFile, LogSink& log) {
    EnsureOutputIsNotQueue(queueFile, file);
    const std::vector<std::string> unique = UniqueProxyLines(ReadLines(file));
    WriteLines(file, unique);
    log.Add(kUnique + std::to_string(unique.size()));
}

}  // namespace vorlat
