/*
 * Converts text between the widgets' UTF-16 and code page 1251, and file paths between QString and
 * std::filesystem::path. Text bound for the widgets goes through a byte table, text from them
 * through UTF-8, and paths pass as UTF-16 without touching 1251.
 */
#include "app/QtText.h"

#include <array>

#include "platform/Cp1251.h"

namespace vorlat {
namespace {

// Every 1251 byte is one UTF-16 unit, so a table converts a million log lines at memory speed.
std::array<char16_t, 256> BuildCp1251Table() {
    std::array<char16_t, 256> table{};
    for (int code = 0; code < 256; ++code) {
        const std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(code)));
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        // A byte that does not decode to exactly one UTF-16 unit becomes "?", which keeps output
        // length equal to input length.
        table[code] = text.size() == 1 ? text[0].unicode() : u'?';
    }
    return table;
}

}  // namespace

QString ToQt(std::string_view cp1251) {
    // Built on the first call and shared by later ones; C++ makes this initialization thread-safe.
    static const std::array<char16_t, 256> table = BuildCp1251Table();
    QString text(static_cast<qsizetype>(cp1251.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // Where char is signed, byte 0xC0 is -64; the cast makes it index 192.
    for (const char c : cp1251) *out++ = QChar(table[static_cast<unsigned char>(c)]);
    return text;
}

QString PathToQt(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

std::filesystem::path PathFromQt(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

std::string FromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1251Lossy(std::string_view(utf8.constData(), utf8.size()));
}

}  // namespace vorlat
