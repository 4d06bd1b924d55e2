#include "queue/ProxyList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace vorlat {

void UniqueProxyFile(std::string_view fileName, LogSink& log) {
    static const std::string kUnique = Utf8ToCp1251("Всего уникальных адр. прокси ");
    std::vector<std::string> lines = ReadLines(fileName);
    // Equal-ignoring-case lines are ordered by their bytes, so that identical lines always meet
    // even when a case variant came between them in the file ("A", "a", "A").
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        const int order = CompareText(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    std::vector<std::string> unique;
    std::string_view last;  // starts empty, which drops empty lines
    for (const auto& line : lines) {
        if (line == last) continue;
        unique.push_back(line);
        last = line;
    }
    WriteLines(fileName, unique);
    log.Add(kUnique + std::to_string(unique.size()));
}

}  // namespace vorlat
