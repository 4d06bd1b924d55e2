/*
 * Holds the Russian wording that is joined with numbers, paths and error texts to make the audit's
 * log and progress lines. Many entries are fragments, so their leading and trailing spaces, commas
 * and colons are part of the finished sentence and must survive an edit.
 */
#pragma once

#include "platform/Cp1251Literal.h"

// The Russian texts of the collection audit.
namespace vorlat::audit_texts {

inline constexpr Cp1251Literal kAudit{" Audit... "};
inline constexpr Cp1251Literal kFolder{"папка "};
// HashProgress puts this between the file counts and the megabyte counts.
inline constexpr Cp1251Literal kFiles{" файлов, "};
inline constexpr Cp1251Literal kLeft{", осталось "};
inline constexpr Cp1251Literal kNoCsvFiles{"В папке каталога нет файлов *.csv: "};  // + folder
// RootWalk logs this for each folder it cannot list, subfolders included, with the full path and
// the error in brackets.
inline constexpr Cp1251Literal kRootUnreadable{"Корневая папка не читается: "};     // + root, why
// Logged when the list of roots has no entries at all; a list of blank entries does not bring it
// up.
inline constexpr Cp1251Literal kNoRoots{"Корневые папки не заданы: все записи - \"нет\""};
inline constexpr Cp1251Literal kCacheDamaged{
    "Кэш MD5 повреждён и будет построен заново: "};                       // + path
inline constexpr Cp1251Literal kCacheNotWritten{"Кэш MD5 не записан: "};  // + why
inline constexpr Cp1251Literal kOf{" из "};
inline constexpr Cp1251Literal kWithoutFilename{"без Filename: "};   // + count
inline constexpr Cp1251Literal kHeldWithoutTth{"из них без TTH: "};  // + count + kCannotSkip
inline constexpr Cp1251Literal kCannotSkip{
    " - список загрузки не сможет их пропустить (в каталоге нет TTH)"};
inline constexpr Cp1251Literal kAndMore{"… и ещё "};  // + count + kInReport
inline constexpr Cp1251Literal kInReport{": полный список в отчёте"};
inline constexpr Cp1251Literal kSkipsFiles{
    "Список загрузки (первая вкладка) пропустит "};  // + N + kFilesHeldFile
inline constexpr Cp1251Literal kFilesHeldFile{" файлов: CollectionHeld.xml"};
inline constexpr Cp1251Literal kNoHashFolder{
    "Папка хэшей не задана: CollectionHeld.xml не записан"};
inline constexpr Cp1251Literal kStopped{"остановлено: показано то, что проверено до Stop"};
// Kept as the finding of an Unreadable record, as is the next text, so it has to make sense on its
// own.
inline constexpr Cp1251Literal kChangedWhileRead{"изменился при чтении"};
inline constexpr Cp1251Literal kNotPermitted{"нет прав на чтение"};
inline constexpr Cp1251Literal kCatalogueSize{"размер в каталоге "};
inline constexpr Cp1251Literal kDiskSize{"на диске "};
inline constexpr Cp1251Literal kCatalogueMd5{"MD5 в каталоге "};
inline constexpr Cp1251Literal kFromCache{"MD5 из кэша: "};  // + count
inline constexpr Cp1251Literal kFolderNotHeld{"Папка "};     // + folder + kNotHeldRecords
inline constexpr Cp1251Literal kNotHeldRecords{": записи, которых нет в коллекции"};
inline constexpr Cp1251Literal kAllHeld{": все записи есть"};

}  // namespace vorlat::audit_texts
