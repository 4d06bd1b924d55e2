/*
 * Holds the messages of the import as fragments, to be joined with paths, names and counts by
 * plain concatenation, as ThrowArchiveError does with kBrokenArchive. The blanks, colons and
 * commas at their ends are therefore part of the wording: drop one and the words run together. A
 * fragment that opens with a colon or comma continues a line, and one that ends in a blank waits
 * for a value.
 */
#pragma once

#include "platform/Cp1251Literal.h"

// The import's fixed texts, in 1251.
namespace vorlat {

inline constexpr Cp1251Literal kImportStart{"Импорт "};                      // + dump
inline constexpr Cp1251Literal kImportInto{" в папку "};                     // + folder
// Together with kImportStoppedEnd it wraps the folder and tells the user that the folder has not
// changed, so the pair fits only where that holds.
inline constexpr Cp1251Literal kImportStopped{"Импорт остановлен, папка "};  // + folder
inline constexpr Cp1251Literal kImportStoppedEnd{" не изменилась"};
inline constexpr Cp1251Literal kNoDumpFile{"Не указан файл дампа Library Genesis"};
inline constexpr Cp1251Literal kNoCsvFolder{"Не указана папка для файлов *.csv"};
inline constexpr Cp1251Literal kNoEntries{"В файле нет *.sql или *.csv: "};  // + dump
// The table names are spelled out in the text, so they must be kept in step with the tables the
// import accepts.
inline constexpr Cp1251Literal kNoLibraryTables{
    "В дампе нет таблиц Library Genesis (updated, hashes, fiction, fiction_hashes): "};  // + dump
inline constexpr Cp1251Literal kNoRecords{"В дампе нет ни одной записи: "};              // + dump
// Opens with a colon to follow a name. It warns that TTH, CRC32 and eDonkey stay empty, so the
// download list cannot tell files already downloaded.
inline constexpr Cp1251Literal kNoHashTable{
    ": в дампе нет таблицы хэшей, поля TTH, CRC32 и eDonkey пусты - список загрузки не сможет "
    "отличить уже скачанные файлы"};
inline constexpr Cp1251Literal kCsvUnpacked{": файлов *.csv распаковано "};
// This and the next stand between two names, a colon on either side: what was being read, then the
// entry passed over.
inline constexpr Cp1251Literal kEntryNameInvalid{": файл архива пропущен, имя недопустимо: "};
inline constexpr Cp1251Literal kEntryNameTaken{
    ": файл архива пропущен, файл с таким именем уже распакован: "};  // + entry
inline constexpr Cp1251Literal kEntryNameOfTable{
    "В архиве есть файл *.csv с именем файла, который пишет импорт дампа: "};  // + file
// The summary pieces form one line, each followed by its count: the first opens with a colon after
// a name, the others with a comma, as in ": записей 100, скрытых пропущено 2".
inline constexpr Cp1251Literal kSummaryRecords{": записей "};
inline constexpr Cp1251Literal kSummaryHidden{", скрытых пропущено "};
inline constexpr Cp1251Literal kSummaryWithoutHashes{", без хэшей "};
inline constexpr Cp1251Literal kSummaryRepaired{", полей с неверным UTF-8 исправлено "};
inline constexpr Cp1251Literal kSummaryFiles{", файлов "};

inline constexpr Cp1251Literal kBrokenArchive{"Архив повреждён или не читается: "};  // + dump
inline constexpr Cp1251Literal kNotDump{"Это не дамп MySQL: "};                      // + detail
inline constexpr Cp1251Literal kCutShort{
    "Дамп обрывается посреди оператора SQL: файл неполон или повреждён"};
// The limit in megabytes goes between this and kUnitTooLongEnd, which brings the unit.
inline constexpr Cp1251Literal kUnitTooLong{"Оператор SQL или строка значений в дампе длиннее "};
inline constexpr Cp1251Literal kUnitTooLongEnd{" МБ: файл повреждён или это не дамп MySQL"};
inline constexpr Cp1251Literal kOutOfMemory{"Не хватило памяти для импорта дампа: "};  // + dump
inline constexpr Cp1251Literal kNoColumnsOf{"В дампе нет списка столбцов таблицы "};   // + table
// With column MD5 and table updated the parts read "В дампе нет столбца MD5 в таблице updated".
inline constexpr Cp1251Literal kNoColumnIn{"В дампе нет столбца "};  // + column + kOfTable + table
inline constexpr Cp1251Literal kOfTable{" в таблице "};

// From here on the texts are details, in lower case so that they read on after the colon of
// kNotDump. Those ending in "таблица" or "таблицы" and a blank need the table name after them; the
// others are complete.
inline constexpr Cp1251Literal kExpectedName{"ожидалось имя таблицы или столбца"};
inline constexpr Cp1251Literal kNoDelimiter{"после DELIMITER нет разделителя"};
inline constexpr Cp1251Literal kNoCommaInColumns{"в списке столбцов INSERT нет \",\""};
inline constexpr Cp1251Literal kExpectedRow{"ожидалась \"(\" строки значений таблицы "};
inline constexpr Cp1251Literal kAfterRow{"после строки значений нет \",\" или \";\", таблица "};
inline constexpr Cp1251Literal kTooManyValues{"в строке больше значений, чем столбцов, таблица "};
inline constexpr Cp1251Literal kEmptyValue{"пустое значение в строке таблицы "};
inline constexpr Cp1251Literal kNoCommaInRow{"между значениями нет \",\", таблица "};
inline constexpr Cp1251Literal kBadHex{"неверное шестнадцатеричное значение, таблица "};
inline constexpr Cp1251Literal kBadBits{"неверное двоичное значение, таблица "};

}  // namespace vorlat
