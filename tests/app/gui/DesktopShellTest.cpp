// The real desktop seam: a program started with one argument, the program associated with a
// type found through the system's records, and the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>
#include <filesystem>

#include "app/DesktopShell.h"
#include "common/TempFolder.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

using namespace vorlat;

class DesktopShellTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void programGetsExactlyOneUnchangedArgument();
    void associatedProgramComesFromTheDefaultForTheType();
    void clipboardHoldsTheText();

private:
    test::TempFolder folder_;
    std::filesystem::path root_;
    std::filesystem::path recorder_;
};

void DesktopShellTest::initTestCase() {
    root_ = NativePath(folder_.Path());
    // A stand-in program that writes each argument it gets on a line of its own.
    recorder_ = root_ / "recorder.sh";
    WriteFileBytesAt(recorder_,
                     "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                     "mv \"$0.args.tmp\" \"$0.args\"\n");
    std::filesystem::permissions(recorder_, std::filesystem::perms::owner_all);

    // The recorder is made the default program for PDF documents, for this process only.
    std::filesystem::create_directories(root_ / "data/applications");
    std::filesystem::create_directories(root_ / "config");
    WriteFileBytesAt(root_ / "data/applications/vorlat-recorder.desktop",
                     "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" +
                         recorder_.string() + " %f\nMimeType=application/pdf;\n");
    WriteFileBytesAt(root_ / "config/mimeapps.list",
                     "[Default Applications]\napplication/pdf=vorlat-recorder.desktop\n");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root_ / "data").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((root_ / "config").string()));
}

void DesktopShellTest::programGetsExactlyOneUnchangedArgument() {
    DesktopShell shell;
    const std::string argument =
        "magnet:?xt=urn:tree:tiger:ABC&xl=10&dn=a b;c \"quoted\" $(echo no) *.pdf";
    QVERIFY(shell.StartProgram(recorder_, argument));
    const std::filesystem::path args = recorder_.string() + ".args";
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(args), 10000);
    QCOMPARE(QByteArray::fromStdString(ReadFileBytesAt(args)),
             QByteArray::fromStdString(argument + "\n"));
    QVERIFY(!shell.StartProgram(root_ / "no-such-program", "x"));
}

void DesktopShellTest::associatedProgramComesFromTheDefaultForTheType() {
    DesktopShell shell;
    QCOMPARE(QString::fromStdString(shell.FindAssociatedProgram(root_ / "book.pdf").string()),
             QString::fromStdString(recorder_.string()));
    QCOMPARE(QString::fromStdString(shell.FindAssociatedProgram(root_ / "x.unknown-type").string()),
             QString());
}

void DesktopShellTest::clipboardHoldsTheText() {
    DesktopShell shell;
    shell.SetClipboardText(Utf8ToCp1251("http://a/1\r\nКнига"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("http://a/1\r\nКнига"));
}

QTEST_MAIN(DesktopShellTest)
#include "DesktopShellTest.moc"
