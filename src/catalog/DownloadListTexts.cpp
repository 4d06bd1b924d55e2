/*
 * Builds the messages from UTF-8 literals during static initialization, so initializers of globals
 * in other source files must not rely on them.
 */
#include "catalog/DownloadListTexts.h"

#include "platform/Cp1251.h"

namespace vorlat::download_list_texts {

const std::string kNoNeededFields = Utf8ToCp1251("Нет нужных полей в файле *.csv! ");
const std::string kFileNotUtf8 = Utf8ToCp1251("Файл не в кодировке UTF-8, пропущен: ");
const std::string kTotalSize = Utf8ToCp1251("общий размер загрузки");
const std::string kStopped = Utf8ToCp1251("Остановлено: файл списка не изменён");

}  // namespace vorlat::download_list_texts
