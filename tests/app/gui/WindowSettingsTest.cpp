/*
 * Runs the main window against real settings files in the fixture's folder. A test writes the
 * files it needs, opens the window, which loads them, checks or changes the controls, and closes
 * the window, which writes the files back for comparison. The order matters: files written after
 * Open are not seen by that window, and results can only be read after Close or FormDestroy. The
 * two settings texts serve both as input and as the exact output expected.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "WindowFixture.h"
#include "app/RadioGroup.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

using namespace vorlat;
using vorlat::test::Control;
using vorlat::test::WindowFixture;

namespace {

// Compared as QByteArray so a failure prints the bytes.
QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// Compared line by line first so a failure names the line.
QStringList Lines(const std::string& text) {
    // A text that ends in CR LF gives an empty last entry, so a lost final line break shows up as
    // a difference too.
    return ToQt(text).split(QStringLiteral("\r\n"));
}

// The literals here are UTF-8 while the files hold code page 1251, so each line is converted
// before it is joined. The last line gets its CR LF like the others, as the window writes it.
std::string CrLf(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += Utf8ToCp1251(line) + "\r\n";
    return text;
}

// The text expected on exit when no settings file was there and nothing was changed. Line order
// counts, because the tests compare bytes. An edit without text still gets its line, with nothing
// after the equals sign.
const std::string kDefaultSettings = CrLf({
    "EditDirTTH.Text=EditDirTTH",
    "EditDirCSV.Text=EditDirCSV",
    "EditNameFileZadan.Text=",
    "EditURL.Text=http://libgen.rs/get?md5=",
    "EditFileNameWjr.Text=",
    "EditFileNameProxy.Text=",
    "EditTestURL.Text=EditTestURL",
    "EditExt.Text=",
    "EditHashIndex.Text=EditHashIndex",
    "EditPathDC.Text=",
    "RadioGroupNFInMagnet.ItemIndex=0",
    "CBoxUtf8ToAnsi.Checked=1",
    "CkBoxFilename.Checked=1",
    "ListBoxFind.Font=-16777208|-12|Tahoma|0|96|9|nnnn",
    "ListBoxFind.Color=-16777211",
    "MemoFulN.Font=-16777208|-15|Tahoma|0|96|11|nnnn",
    "MemoFulN.Color=-16777211",
    "EditDumpFile.Text=",
    "CkBoxAria2.Checked=0",
    "CkBoxAuditMd5.Checked=0",
});

// Every setting away from its initial value, in the written form.
const std::string kChangedSettings = CrLf({
    "EditDirTTH.Text=/home/читатель/хэши",
    "EditDirCSV.Text=/data/csv",
    "EditNameFileZadan.Text=/data/задание.txt",
    "EditURL.Text=http://mirror.example/get?md5=",
    "EditFileNameWjr.Text=/q/default.wjr",
    "EditFileNameProxy.Text=/q/proxy.txt",
    "EditTestURL.Text=http://test.example/?a=1&b=2",
    "EditExt.Text=pdf;djvu;",
    "EditHashIndex.Text=/dc/HashIndex.xml",
    "EditPathDC.Text=/opt/dc/client",
    "RadioGroupNFInMagnet.ItemIndex=1",
    "CBoxUtf8ToAnsi.Checked=0",
    "CkBoxFilename.Checked=0",
    "ListBoxFind.Font=255|-17|Courier New|2|120|10|nyny",
    "ListBoxFind.Color=8388608",
    "MemoFulN.Font=-16777208|-16|Arial|1|96|12|yynn",
    "MemoFulN.Color=-16777201",
    "EditDumpFile.Text=/data/дампы/libgen.rar",
    "CkBoxAria2.Checked=1",
    "CkBoxAuditMd5.Checked=1",
});

}  // namespace

class WindowSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and again before each data row, so every run
    // starts with a fresh folder and an empty list of reported errors.
    void init() { fixture_ = std::make_unique<WindowFixture>(); }
    void cleanup() { fixture_.reset(); }

    void withoutFilesTheControlsKeepTheirInitialStateAndExitCreatesAllThree();
    void everySettingRoundTripsByteForByte();
    void lookUpIgnoresCaseAndKeepsTextAfterTheFirstEqualsSign();
    void missingKeyEmptiesItsEdit();
    // Qt Test does not run a slot ending in _data as a test. It calls it to fill the table for the
    // slot of the same name, so the two names must be changed together.
    void magnetNamingIndexIsClampedAndNoneSurvives_data();
    void magnetNamingIndexIsClampedAndNoneSurvives();
    void fontAndColourAreAppliedAndCopiedToTheFourOtherViews();
    void withoutSettingsFileTheOtherViewsKeepTheirOwnFont();
    void malformedNumberIsReportedAndEverythingElseStillLoads();
    void listsComeFromTheirFiles();
    void unwritableSettingsFileIsReportedAndLaterFilesAreNotWritten();
    void settingsAreWrittenOnceWhenTheWindowGoesAway();
    void settingsLiveInAFolderWhoseNameCodePage1251CannotHold();

private:
    // Holds a fixture only between init and cleanup. References to the window or its controls must
    // not be kept beyond that.
    std::unique_ptr<WindowFixture> fixture_;
};

void WindowSettingsTest::withoutFilesTheControlsKeepTheirInitialStateAndExitCreatesAllThree() {
    TFormVorlat& window = fixture_->Open();
    QVERIFY(fixture_->dialogs.errors.isEmpty());
    QCOMPARE(Control<QLineEdit>(&window, "EditURL")->text(), QString("http://libgen.rs/get?md5="));
    // This text sits in the combo box's edit field and is not an item of its list, which is why
    // the mirror file below comes out empty.
    QCOMPARE(Control<QComboBox>(&window, "CBoxMirrorLG")->currentText(), QString("CBoxMirrorLG"));
    fixture_->Close();
    QCOMPARE(Lines(fixture_->Read("OpsVorlat.txt")), Lines(kDefaultSettings));
    QCOMPARE(Bytes(fixture_->Read("OpsVorlat.txt")), Bytes(kDefaultSettings));
    // Existence is checked apart from the contents: an empty list must still leave a file behind,
    // with nothing in it.
    QVERIFY(FileExists(FilePath(fixture_->exeFolder.File("RootLG.txt"))));
    QVERIFY(FileExists(FilePath(fixture_->exeFolder.File("MirrorLG.txt"))));
    QCOMPARE(fixture_->Read("RootLG.txt"), std::string());
    QCOMPARE(fixture_->Read("MirrorLG.txt"), std::string());
}

void WindowSettingsTest::everySettingRoundTripsByteForByte() {
    // Every value here differs from the default one, so a setting that is not loaded would be
    // written back with its default and break the comparison.
    fixture_->Write("OpsVorlat.txt", kChangedSettings);
    TFormVorlat& window = fixture_->Open();
    QVERIFY(fixture_->dialogs.errors.isEmpty());
    // The Cyrillic path was stored in code page 1251 and must reach the control as proper Unicode
    // text.
    QCOMPARE(Control<QLineEdit>(&window, "EditDirTTH")->text(),
             QString::fromUtf8("/home/читатель/хэши"));
    QCOMPARE(Control<RadioGroup>(&window, "RadioGroupNFInMagnet")->ItemIndex(), 1);
    QVERIFY(!Control<QCheckBox>(&window, "CBoxUtf8ToAnsi")->isChecked());
    QVERIFY(!Control<QCheckBox>(&window, "CkBoxFilename")->isChecked());
    fixture_->Close();
    QCOMPARE(Lines(fixture_->Read("OpsVorlat.txt")), Lines(kChangedSettings));
    QCOMPARE(Bytes(fixture_->Read("OpsVorlat.txt")), Bytes(kChangedSettings));
}

void WindowSettingsTest::lookUpIgnoresCaseAndKeepsTextAfterTheFirstEqualsSign() {
    // Two rules in one file. The URL value is cut at the first equals sign only, so "a=b&md5="
    // stays whole. The EditExt key comes twice in different letter case, and the first one wins:
    // "pdf", not "djvu".
    fixture_->Write("OpsVorlat.txt", CrLf({"editurl.text=http://x.example/get?a=b&md5=",
                                           "EDITEXT.TEXT=pdf", "EditExt.Text=djvu"}));
    TFormVorlat& window = fixture_->Open();
    QCOMPARE(Control<QLineEdit>(&window, "EditURL")->text(),
             QString("http://x.example/get?a=b&md5="));
    QCOMPARE(Control<QLineEdit>(&window, "EditExt")->text(), QString("pdf"));
}

void WindowSettingsTest::missingKeyEmptiesItsEdit() {
    // The file exists but holds a single key. That is different from having no file at all, where
    // the edits keep their initial texts.
    fixture_->Write("OpsVorlat.txt", CrLf({"EditDirCSV.Text=/csv"}));
    TFormVorlat& window = fixture_->Open();
    QCOMPARE(Control<QLineEdit>(&window, "EditDirCSV")->text(), QString("/csv"));
    for (QLineEdit* edit :
         {Control<QLineEdit>(&window, "EditURL"), Control<QLineEdit>(&window, "EditDirTTH"),
          Control<QLineEdit>(&window, "EditHashIndex"),
          Control<QLineEdit>(&window, "EditTestURL")}) {
        // The control's name goes into the message because all the edits fail on this same line.
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    }
    // Unset numbers, fonts and colours keep their initial values.
    QCOMPARE(Control<RadioGroup>(&window, "RadioGroupNFInMagnet")->ItemIndex(), 0);
    QVERIFY(Control<QCheckBox>(&window, "CBoxUtf8ToAnsi")->isChecked());
    QCOMPARE(Control<QListView>(&window, "ListBoxFind")->font().pixelSize(), 12);
    // Edits that are not stored keep their text.
    QCOMPARE(Control<QLineEdit>(&window, "EditKeyURL")->text(), QString("EditKeyURL"));
}

void WindowSettingsTest::magnetNamingIndexIsClampedAndNoneSurvives_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");
    // The group has two choices, 0 and 1, and -1 means that none is chosen. Values outside -1 to 1
    // move to the nearer end: 7 becomes 1 and -5 becomes -1.
    QTest::newRow("none") << "-1" << -1;
    QTest::newRow("second") << "1" << 1;
    QTest::newRow("past the last") << "7" << 1;
    QTest::newRow("below none") << "-5" << -1;
}

void WindowSettingsTest::magnetNamingIndexIsClampedAndNoneSurvives() {
    QFETCH(QString, stored);
    QFETCH(int, shown);
    // There is no line break after the value, so this also covers a last line that ends with the
    // file.
    fixture_->Write("OpsVorlat.txt", "RadioGroupNFInMagnet.ItemIndex=" + stored.toStdString());
    TFormVorlat& window = fixture_->Open();
    QCOMPARE(Control<RadioGroup>(&window, "RadioGroupNFInMagnet")->ItemIndex(), shown);
    fixture_->Close();
    // The clamped index is what gets stored: a file that said 7 says 1 after the window closes.
    QVERIFY(Lines(fixture_->Read("OpsVorlat.txt"))
                .contains(QString("RadioGroupNFInMagnet.ItemIndex=%1").arg(shown)));
}

void WindowSettingsTest::fontAndColourAreAppliedAndCopiedToTheFourOtherViews() {
    // Only ListBoxFind and MemoFulN have stored fonts and colours. The other four lists take
    // theirs from ListBoxFind, while the memo uses its own, so the two entries are given different
    // values to tell them apart.
    fixture_->Write(
        "OpsVorlat.txt",
        CrLf({"ListBoxFind.Font=-16777208|-16|Arial|0|96|12|yynn", "ListBoxFind.Color=8388608",
              "MemoFulN.Font=-16777208|-11|Tahoma|0|96|8|nnyy", "MemoFulN.Color=65280"}));
    TFormVorlat& window = fixture_->Open();
    for (QListView* view :
         {Control<QListView>(&window, "ListBoxFind"),
          Control<QListView>(&window, "ListBoxNameFiles"),
          Control<QListView>(&window, "ListBoxMD5"), Control<QListView>(&window, "ListBoxTTH"),
          Control<QListView>(&window, "ListBoxSize")}) {
        const QFont font = view->font();
        QCOMPARE(font.family(), QString("Arial"));
        // The second field of the stored font is the height: -16 gives a pixel size of 16.
        QCOMPARE(font.pixelSize(), 16);
        // The four letters at the end of the font stand for bold, italic, underline and strike-out
        // in that order, so "yynn" sets the first two. The memo's "nnyy" below sets the other two.
        QVERIFY(font.bold());
        QVERIFY(font.italic());
        QVERIFY(!font.underline());
        QVERIFY(!font.strikeOut());
        // The colour number keeps red in its lowest byte and blue in the third. 8388608 is
        // 0x800000, so blue is 128 and the rest 0; the memo's 65280 is 0x00FF00, which is full
        // green.
        QCOMPARE(view->palette().color(QPalette::Base), QColor(0, 0, 128));
    }
    const QFont memoFont = Control<QPlainTextEdit>(&window, "MemoFulN")->font();
    QCOMPARE(memoFont.pixelSize(), 11);
    QVERIFY(!memoFont.bold());
    QVERIFY(memoFont.underline());
    QVERIFY(memoFont.strikeOut());
    QCOMPARE(Control<QPlainTextEdit>(&window, "MemoFulN")->palette().color(QPalette::Base),
             QColor(0, 255, 0));
}

void WindowSettingsTest::withoutSettingsFileTheOtherViewsKeepTheirOwnFont() {
    TFormVorlat& window = fixture_->Open();
    QCOMPARE(Control<QListView>(&window, "ListBoxFind")->font().pixelSize(), 12);
    // Copying the font of ListBoxFind happens only when a settings file was read. Had it happened
    // here, this list would show 12 as well.
    QCOMPARE(Control<QListView>(&window, "ListBoxMD5")->font().pixelSize(), 11);
}

void WindowSettingsTest::malformedNumberIsReportedAndEverythingElseStillLoads() {
    // The bad value comes first on purpose, so that the settings checked below can only be right
    // if loading goes on after the failure.
    fixture_->Write("OpsVorlat.txt",
                    CrLf({"CBoxUtf8ToAnsi.Checked=x", "CkBoxFilename.Checked=0",
                          "EditURL.Text=http://m.example/get?md5=", "ListBoxFind.Color=8388608"}));
    fixture_->Write("RootLG.txt", CrLf({"/lib"}));
    fixture_->Write("MirrorLG.txt", CrLf({"http://m1.example/get?md5="}));
    TFormVorlat& window = fixture_->Open();
    QCOMPARE(fixture_->dialogs.errors, QStringList{"'x' is not a valid integer value"});
    // The check box whose value could not be read keeps its initial state.
    QVERIFY(Control<QCheckBox>(&window, "CBoxUtf8ToAnsi")->isChecked());
    QVERIFY(!Control<QCheckBox>(&window, "CkBoxFilename")->isChecked());
    QCOMPARE(Control<QLineEdit>(&window, "EditURL")->text(), QString("http://m.example/get?md5="));
    // ListBoxSize has no colour of its own in the file, so this shows that the copy to the other
    // views still takes place after the error.
    QCOMPARE(Control<QListView>(&window, "ListBoxSize")->palette().color(QPalette::Base),
             QColor(0, 0, 128));
    QCOMPARE(Control<QListWidget>(&window, "ListBoxRootLG")->count(), 1);
    QCOMPARE(Control<QComboBox>(&window, "CBoxMirrorLG")->currentText(),
             QString("http://m1.example/get?md5="));
}

void WindowSettingsTest::listsComeFromTheirFiles() {
    // The repeated folder must stay: the list is neither sorted nor cleared of duplicates.
    fixture_->Write("RootLG.txt", CrLf({"/lib/a", "/lib/b", "/lib/a"}));
    // One line ends in a lone LF and the other in a lone CR. Both count as line ends, and the
    // final CR adds no empty third mirror. On exit they are written back with CR LF.
    fixture_->Write("MirrorLG.txt", Utf8ToCp1251("http://m1/get?md5=\nhttp://m2/get?md5=\r"));
    TFormVorlat& window = fixture_->Open();
    auto* roots = Control<QListWidget>(&window, "ListBoxRootLG");
    auto* mirrors = Control<QComboBox>(&window, "CBoxMirrorLG");
    QCOMPARE(roots->count(), 3);
    QCOMPARE(roots->item(2)->text(), QString("/lib/a"));
    QCOMPARE(mirrors->count(), 2);
    QCOMPARE(mirrors->currentIndex(), 0);
    QCOMPARE(mirrors->currentText(), QString("http://m1/get?md5="));

    roots->clear();
    // Only the items of the combo box are stored, so text typed into its edit field must not reach
    // the file.
    mirrors->setEditText("typed, not stored");
    fixture_->Close();
    QCOMPARE(fixture_->Read("RootLG.txt"), std::string());
    QCOMPARE(Bytes(fixture_->Read("MirrorLG.txt")),
             Bytes(CrLf({"http://m1/get?md5=", "http://m2/get?md5="})));

    // Opening again in the same folder checks that the emptied root list is read back as no
    // entries, not as one blank entry.
    TFormVorlat& again = fixture_->Open();
    QCOMPARE(Control<QListWidget>(&again, "ListBoxRootLG")->count(), 0);
}

void WindowSettingsTest::unwritableSettingsFileIsReportedAndLaterFilesAreNotWritten() {
    // A folder that bears the settings file's name makes the write on exit fail. Loading treats it
    // like a missing file and reports nothing.
    std::filesystem::create_directory(NativePath(fixture_->exeFolder.File("OpsVorlat.txt")));
    fixture_->Open();
    QVERIFY(fixture_->dialogs.errors.isEmpty());
    fixture_->Close();
    // The settings file is written before the two lists, and the first failure ends the writing.
    // That gives one error instead of three and leaves the lists uncreated.
    QCOMPARE(fixture_->dialogs.errors.size(), 1);
    QVERIFY(!FileExists(FilePath(fixture_->exeFolder.File("RootLG.txt"))));
    QVERIFY(!FileExists(FilePath(fixture_->exeFolder.File("MirrorLG.txt"))));
}

void WindowSettingsTest::settingsAreWrittenOnceWhenTheWindowGoesAway() {
    TFormVorlat& window = fixture_->Open();
    window.FormDestroy();
    // FormDestroy has already written the files. If Close wrote them again, this text would appear
    // in the EditExt line and the comparison with the defaults would fail.
    Control<QLineEdit>(&window, "EditExt")->setText("changed after the write");
    fixture_->Close();
    QCOMPARE(Lines(fixture_->Read("OpsVorlat.txt")), Lines(kDefaultSettings));
    QCOMPARE(Bytes(fixture_->Read("OpsVorlat.txt")), Bytes(kDefaultSettings));
}

void WindowSettingsTest::settingsLiveInAFolderWhoseNameCodePage1251CannotHold() {
    // Code page 1251 has no "é", so a folder name converted to it on the way would no longer lead
    // to this folder.
    const std::filesystem::path folder =
        NativePath(fixture_->exeFolder.Path()) / std::filesystem::path(u8"José");
    std::filesystem::create_directory(folder);
    // The name passes to Qt as UTF-16, so nothing is lost before the window gets it.
    const QString qtFolder = QString::fromStdU16String(folder.u16string());
    {
        // The windows are built directly because they need a folder other than the fixture's. Each
        // block's end destroys its window, which writes the settings, so the second window reads
        // what the first one left.
        TFormVorlat window(fixture_->dialogs, qtFolder);
        Control<QLineEdit>(&window, "EditExt")->setText("pdf;");
    }
    {
        TFormVorlat window(fixture_->dialogs, qtFolder);
        QCOMPARE(Control<QLineEdit>(&window, "EditExt")->text(), QString("pdf;"));
    }
    // Checked with the original path and not through the project's own helpers, so a file written
    // under an altered folder name would not pass.
    QVERIFY(std::filesystem::is_regular_file(folder / "OpsVorlat.txt"));
    QVERIFY(fixture_->dialogs.errors.isEmpty());
}

// Supplies main together with the application object that widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WindowSettingsTest)
#include "WindowSettingsTest.moc"
