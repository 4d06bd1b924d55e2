// The real desktop seam: a program started with its arguments, the program associated with a
// type found through the system's records, and the clipboard.
#ifdef _WIN32
#include <windows.h>
#endif

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>
#include <filesystem>

#include "TempFolder.h"
#include "app/DesktopShell.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

using namespace vorlat;

class DesktopShellTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void programGetsEachArgumentUnchanged();
    void associatedProgramComesFromTheDefaultForTheType();
    void associatedProgramStartsThroughItsDesktopEntry();
    void clipboardHoldsTheText();

private:
    test::TempFolder folder_;
    std::filesystem::path root_;
    std::filesystem::path recorder_;
    std::filesystem::path wrappedRecorder_;
};

void DesktopShellTest::initTestCase() {
    root_ = NativePath(folder_.Path());
    // A copy of the stand-in program that writes each argument it gets on a line of its own.
    const std::filesystem::path built(VORLAT_ARGUMENT_RECORDER);
    recorder_ = root_ / built.filename();
    std::filesystem::copy_file(built, recorder_);

#ifdef _WIN32
    // The recorder is made the program for documents of a made-up type, for this user only.
    const auto setDefault = [](const std::wstring& key, const std::wstring& value) {
        HKEY handle = nullptr;
        RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                        nullptr);
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    };
    setDefault(L".vorlattest", L"VorlatTest.Document");
    setDefault(L"VorlatTest.Document\\shell\\open\\command",
               L"\"" + recorder_.wstring() + L"\" \"%1\"");
#else
    // The recorder is made the default program for PDF documents, for this process only.
    std::filesystem::create_directories(root_ / "data/applications");
    std::filesystem::create_directories(root_ / "config");
    WriteFileBytes(FilePath::FromNative(root_ / "data/applications/vorlat-recorder.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder_.string() +
                       " %f\nMimeType=application/pdf;\n");
    // EPUB documents go to another copy, behind env as a wrapper, as flatpak's entries do.
    std::filesystem::create_directories(root_ / "wrapped");
    wrappedRecorder_ = root_ / "wrapped" / built.filename();
    std::filesystem::copy_file(built, wrappedRecorder_);
    WriteFileBytes(FilePath::FromNative(root_ / "data/applications/vorlat-wrapped.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Wrapped\nExec=env VORLAT_WRAPPED=1 " +
                       wrappedRecorder_.string() + " %f\nMimeType=application/epub+zip;\n");
    WriteFileBytes(FilePath::FromNative(root_ / "config/mimeapps.list"),
                   "[Default Applications]\napplication/pdf=vorlat-recorder.desktop\n"
                   "application/epub+zip=vorlat-wrapped.desktop\n");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root_ / "data").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((root_ / "config").string()));
#endif
}

void DesktopShellTest::cleanupTestCase() {
#ifdef _WIN32
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L".vorlattest");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"VorlatTest.Document");
#endif
}

void DesktopShellTest::programGetsEachArgumentUnchanged() {
    DesktopShell shell;
    const std::string argument =
        "magnet:?xt=urn:tree:tiger:ABC&xl=10&dn=a b;c \"quoted\" $(echo no) *.pdf";
    QVERIFY(shell.StartProgram(FilePath::FromNative(recorder_), {"/magnet", argument}));
    std::filesystem::path args = recorder_;
    args += ".args";
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(args), 10000);
    QCOMPARE(QByteArray::fromStdString(ReadFileBytes(FilePath::FromNative(args))),
             QByteArray::fromStdString("/magnet\n" + argument + "\n"));
    QVERIFY(!shell.StartProgram(FilePath::FromNative(root_ / "no-such-program"), {"x"}));
}

void DesktopShellTest::associatedProgramComesFromTheDefaultForTheType() {
    DesktopShell shell;
#ifdef _WIN32
    const char* document = "book.vorlattest";
#else
    const char* document = "book.pdf";
#endif
    QCOMPARE(QString::fromStdU16String(
                 shell.FindAssociatedProgram(FilePath::FromNative(root_ / document))
                     .Native()
                     .u16string()),
             QString::fromStdU16String(recorder_.u16string()));
    QCOMPARE(QString::fromStdString(
                 shell.FindAssociatedProgram(FilePath::FromNative(root_ / "x.unknown-type"))
                     .Native()
                     .string()),
             QString());
}

// The program of a type whose entry wraps it gets the file: the start goes through the entry,
// not through the wrapper alone.
void DesktopShellTest::associatedProgramStartsThroughItsDesktopEntry() {
#ifdef _WIN32
    QSKIP("the desktop entries are the freedesktop systems' own");
#else
    DesktopShell shell;
    const FilePath program =
        shell.FindAssociatedProgram(FilePath::FromNative(root_ / "temp_ext.epub"));
    QCOMPARE(program.Native().filename().string(), std::string("env"));
    const std::string book = Utf8ToCp1251(root_.string() + "/Книга с пробелом.epub");
    QVERIFY(shell.StartProgram(program, {book}));
    std::filesystem::path args = wrappedRecorder_;
    args += ".args";
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(args), 10000);
    QCOMPARE(QString::fromStdString(ReadFileBytes(FilePath::FromNative(args))),
             QString::fromStdString(root_.string() + "/Книга с пробелом.epub\n"));
#endif
}

void DesktopShellTest::clipboardHoldsTheText() {
    DesktopShell shell;
    shell.SetClipboardText(Utf8ToCp1251("http://a/1\r\nКнига"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("http://a/1\r\nКнига"));
}

QTEST_MAIN(DesktopShellTest)
#include "DesktopShellTest.moc"
