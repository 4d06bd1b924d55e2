#include "app/QtText.h"

#include "platform/Cp1251.h"

namespace vorlat {

QString ToQt(std::string_view cp1251) {
    const std::string utf8 = Cp1251ToUtf8(cp1251);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1251Lossy(std::string_view(utf8.constData(), utf8.size()));
}

}  // namespace vorlat
