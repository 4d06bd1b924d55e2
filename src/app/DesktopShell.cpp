/*
 * Hands programs, documents and clipboard text to the desktop. Outside Windows,
 * FindAssociatedProgram remembers the application it found, and the next StartProgram uses it up,
 * so a look-up must come directly before the start it is meant for. On Windows the look-up returns
 * a path and keeps nothing.
 */
#include "app/DesktopShell.h"

// Before Qt's headers, whose "signals" keyword GIO's headers use as a name.
#ifdef _WIN32
#include <shlwapi.h>
#include <windows.h>
#else
#include <gio/gio.h>
#endif

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>
#include <memory>

#include "app/QtText.h"
#include "platform/FilePath.h"

namespace vorlat {
namespace {

#ifndef _WIN32
template <class T>
struct GObjectDeleter {
    void operator()(T* object) const { g_object_unref(object); }
};
// Strings allocated by GLib must be released with g_free, not delete.
struct GFreeDeleter {
    void operator()(void* memory) const { g_free(memory); }
};
#endif

}  // namespace

bool DesktopShell::StartProgram(const FilePath& program,
                                const std::vector<std::string>& arguments) {
#ifndef _WIN32
    // The start that follows a look-up opens the files with the type's application; any
    // other start (a DC client with a magnet link) runs the program itself.
    const std::shared_ptr<void> app = std::move(associatedApp_);
    // The remembered application serves one start at most, whether or not the program matches it.
    associatedApp_.reset();
    if (app && !program.Empty() && program.Native() == associatedProgram_) {
        // Owns the file objects; the list only borrows them, so g_list_free releases just its
        // nodes and handles must outlive the launch.
        std::vector<std::unique_ptr<GFile, GObjectDeleter<GFile> > > handles;
        GList* files = nullptr;
        for (const std::string& argument : arguments) {
            handles.emplace_back(g_file_new_for_path(NativePath(argument).c_str()));
            files = g_list_append(files, handles.back().get());
        }
        const bool started =
            g_app_info_launch(static_cast<GAppInfo*>(app.get()), files, nullptr, nullptr) != FALSE;
        g_list_free(files);
        return started;
    }
#endif
    QStringList list;
    for (const std::string& argument : arguments) list.append(ToQt(argument));
    // Arguments go as a list without a shell, so spaces in them need no quoting. The program keeps
    // running after this one exits.
    return QProcess::startDetached(PathToQt(program.Native()), list);
}

bool DesktopShell::OpenDocument(const FilePath& document) {
    // fromLocalFile encodes characters such as #, which would otherwise start a URL fragment.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQt(document.Native())));
}

FilePath DesktopShell::FindAssociatedProgram(const FilePath& document) {
#ifdef _WIN32
    const std::wstring extension = document.Native().extension().wstring();
    if (extension.empty()) return {};
    wchar_t program[MAX_PATH];
    // Counts characters, not bytes. A result other than S_OK, such as for a path that does not
    // fit, ends in an empty path.
    DWORD size = MAX_PATH;
    if (AssocQueryStringW(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, extension.c_str(), nullptr, program,
                          &size) != S_OK)
        return {};
    return FilePath::FromNative(std::filesystem::path(program));
#else
    // Cleared first, so a failed look-up cannot leave an earlier application for the next start.
    associatedApp_.reset();
    // The type is guessed from the name alone: the document need not exist.
    const std::string name = document.Native().filename().string();
    std::unique_ptr<char, GFreeDeleter> type(
        g_content_type_guess(name.c_str(), nullptr, 0, nullptr));
    if (!type) return {};
    std::unique_ptr<GAppInfo, GObjectDeleter<GAppInfo> > app(
        g_app_info_get_default_for_type(type.get(), FALSE));
    if (!app) return {};
    const char* executable = g_app_info_get_executable(app.get());
    if (!executable || !*executable) return {};
    // Turns a bare command name into a full path; null when it is not found in PATH.
    std::unique_ptr<char, GFreeDeleter> full(g_find_program_in_path(executable));
    if (!full) return {};
    associatedProgram_ = std::filesystem::path(full.get());
    // Passes the reference on to the shared pointer, which drops it with g_object_unref. The path
    // returned next is the one StartProgram compares.
    associatedApp_ = std::shared_ptr<void>(app.release(), g_object_unref);
    return FilePath::FromNative(associatedProgram_);
#endif
}

void DesktopShell::SetClipboardText(std::string_view text) {
    QGuiApplication::clipboard()->setText(ToQt(text));
}

}  // namespace vorlat
