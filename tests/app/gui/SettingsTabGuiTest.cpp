/*
 * Drives the settings tab of the real window through its buttons and popup actions, with scripted
 * dialogs in place of the real ones. A test first queues the answers, then clicks, then checks the
 * widgets, the stored settings and the start values the dialogs were given. Answers are used up in
 * click order, and std::nullopt stands for a cancelled dialog. The mirror editor is answered by a
 * callback that acts on the dialog itself. Each test has its own window, so choices that the
 * window remembers between dialogs build up within one test only.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "GuiTestHelpers.h"
#include "WindowFixture.h"
#include "app/ResultsPanel.h"
#include "app/TFormEdit.h"
#include "app/WidgetAppearance.h"
#include "platform/Files.h"

using namespace vorlat;
using vorlat::test::Control;
using vorlat::test::TempFolder;
using vorlat::test::U;
using vorlat::test::WindowFixture;

class SettingsTabGuiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addRootFolderStartsAtTheLastRowAndAllowsRepeats();
    void deleteAndClearRootFolders();
    void folderPickersStartAtTheEditsFolder_data();
    void folderPickersStartAtTheEditsFolder();
    void filePickersFillTheirEdit_data();
    void filePickersFillTheirEdit();
    void saveDialogOffersTheNameChosenLastThroughEitherButton();
    void sharePickerOffersAnInstalledClientsDataUntilAFileIsChosen();
    void fontReachesAllFiveResultViews_data();
    void fontReachesAllFiveResultViews();
    void colourDialogStartsWithTheColourConfirmedLast();
    void memoFontAndColour();
    void fontDialogChoosesTheTextColourToo_data();
    void fontDialogChoosesTheTextColourToo();
    void mirrorEditorShowsTheListAndWritesItOnOk();
    void emptyMirrorMemoGivesAnEmptyList();
    void everyWayOfCancellingTheEditorChangesNothing_data();
    void everyWayOfCancellingTheEditorChangesNothing();
    void unwritableMirrorFileShowsTheErrorBox();

private:
    QList<QListView*> ResultViews() const;
    QStringList Mirrors() const;
    void SetMirrors(const QStringList& mirrors);

    // Owns the window and the scripted dialogs that the pointers below lead to, so both hold from
    // init() until cleanup().
    std::unique_ptr<WindowFixture> fixture_;
    // A separate folder for the paths that the pickers are given.
    std::unique_ptr<TempFolder> data_;
    TFormVorlat* window_ = nullptr;
    test::ScriptedDialogs* dialogs_ = nullptr;
};

void SettingsTabGuiTest::init() {
    fixture_ = std::make_unique<WindowFixture>();
    data_ = std::make_unique<TempFolder>();
    window_ = &fixture_->Open();
    dialogs_ = &fixture_->dialogs;
}

void SettingsTabGuiTest::cleanup() {
    // The window goes before the folder whose paths it was given.
    fixture_.reset();
    data_.reset();
}

// The views that must always look alike, listed once so that the font and colour tests check the
// same five.
QList<QListView*> SettingsTabGuiTest::ResultViews() const {
    return {Control<QListView>(window_, "ListBoxFind"),
            Control<QListView>(window_, "ListBoxNameFiles"),
            Control<QListView>(window_, "ListBoxMD5"), Control<QListView>(window_, "ListBoxTTH"),
            Control<QListView>(window_, "ListBoxSize")};
}

QStringList SettingsTabGuiTest::Mirrors() const {
    const QComboBox* box = Control<QComboBox>(window_, "CBoxMirrorLG");
    QStringList mirrors;
    for (int i = 0; i < box->count(); ++i) mirrors << box->itemText(i);
    return mirrors;
}

void SettingsTabGuiTest::SetMirrors(const QStringList& mirrors) {
    QComboBox* box = Control<QComboBox>(window_, "CBoxMirrorLG");
    box->clear();
    box->addItems(mirrors);
    // With two or more mirrors the second is selected, so that a test can tell a selection left
    // alone, 1, from one put back to the first entry, 0.
    box->setCurrentIndex(mirrors.size() > 1 ? 1 : 0);
}

void SettingsTabGuiTest::addRootFolderStartsAtTheLastRowAndAllowsRepeats() {
    const QString first = ToQt(data_->Path());
    // One answer for each of the four clicks; the first and the last are cancelled.
    dialogs_->folderAnswers = {std::nullopt, first, first, std::nullopt};
    auto* add = Control<QPushButton>(window_, "ButtonAddRootLG");
    auto* list = Control<QListWidget>(window_, "ListBoxRootLG");

    add->click();  // cancelled
    QCOMPARE(list->count(), 0);
    add->click();
    add->click();  // the same folder again
    // Put in directly and not through the button, so that the last row names a folder that does
    // not exist.
    list->addItem(ToQt(data_->File("not there")));
    add->click();  // cancelled

    QCOMPARE(window_->RootFolders(),
             (std::vector<std::string>{data_->Path(), data_->Path(), data_->File("not there")}));
    // Cancelled dialogs are recorded as well, so the request numbers follow the clicks.
    QCOMPARE(dialogs_->requests.size(), std::size_t{4});
    QCOMPARE(dialogs_->requests[0].title, U(" Выбор каталога "));
    QCOMPARE(dialogs_->requests[0].start, QString());  // an empty list: no start folder
    QCOMPARE(dialogs_->requests[2].start, first);      // the last row's folder
    QCOMPARE(dialogs_->requests[3].start, QString());  // the last row names no folder
}

void SettingsTabGuiTest::deleteAndClearRootFolders() {
    QListWidget& list = *Control<QListWidget>(window_, "ListBoxRootLG");
    auto* remove = Control<QPushButton>(window_, "ButtonDelRootLG");
    list.addItems({"a", "b", "c"});
    // Row -1 leaves the list without a current row.
    list.setCurrentRow(-1);
    remove->click();  // nothing selected
    QCOMPARE(list.count(), 3);
    // NoUpdate moves the current row without selecting it. Removal goes by the selection, so "a"
    // has to stay.
    list.setCurrentRow(0, QItemSelectionModel::NoUpdate);
    remove->click();  // a current row that is not selected
    QCOMPARE(list.count(), 3);
    // Without a flag the row is selected too, so the next click removes "b".
    list.setCurrentRow(1);
    remove->click();
    QCOMPARE(window_->RootFolders(), (std::vector<std::string>{"a", "c"}));
    // Only the selected folder goes: a second click finds none selected.
    QVERIFY(list.selectedItems().isEmpty());
    remove->click();
    QCOMPARE(window_->RootFolders(), (std::vector<std::string>{"a", "c"}));
    Control<QPushButton>(window_, "ButtonClearRootLG")->click();
    QCOMPARE(list.count(), 0);
    // Neither removing nor clearing opens a dialog.
    QVERIFY(dialogs_->requests.empty());
}

// Pairs each picker button with the edit it fills; one test body serves both.
void SettingsTabGuiTest::folderPickersStartAtTheEditsFolder_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::newRow("CSV folder") << "ButtonGetDirCSV"
                                << "EditDirCSV";
    QTest::newRow("hash folder") << "ButtonGetDirTTH"
                                 << "EditDirTTH";
}

void SettingsTabGuiTest::folderPickersStartAtTheEditsFolder() {
    QFETCH(QString, button);
    QFETCH(QString, edit);
    auto* line = Control<QLineEdit>(window_, edit);
    auto* push = Control<QPushButton>(window_, button);
    const QString folder = ToQt(data_->Path());
    line->setText(folder);
    // The cancelled dialog must leave the text alone, and the next one replaces it with the chosen
    // path. That path need not exist to be taken over.
    dialogs_->folderAnswers = {std::nullopt, ToQt(data_->File("chosen"))};

    push->click();
    QCOMPARE(line->text(), folder);  // cancelled
    push->click();
    QCOMPARE(line->text(), ToQt(data_->File("chosen")));
    QCOMPARE(dialogs_->requests[0].title, U(" Выбор папки "));
    QCOMPARE(dialogs_->requests[0].start, folder);
    // Text that names no existing folder is not passed on, and the dialog gets an empty start.
    line->setText("no such folder");
    push->click();
    QCOMPARE(dialogs_->requests[2].start, QString());
}

// The third column tells which dialog the button must open, and so which answer queue the test
// fills.
void SettingsTabGuiTest::filePickersFillTheirEdit_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("kind");
    QTest::newRow("download list") << "ButtonGetNameFileZadan"
                                   << "EditNameFileZadan"
                                   << "save";
    QTest::newRow("queue") << "ButtonGetFileNameWjr"
                           << "EditFileNameWjr"
                           << "save";
    QTest::newRow("proxy list") << "ButtonGetFileNameProxy"
                                << "EditFileNameProxy"
                                << "save";
    QTest::newRow("share index") << "ButtonGetHashIndex"
                                 << "EditHashIndex"
                                 << "open";
    QTest::newRow("DC client") << "ButtonGetPathDC"
                               << "EditPathDC"
                               << "open";
}

void SettingsTabGuiTest::filePickersFillTheirEdit() {
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, kind);
    auto* line = Control<QLineEdit>(window_, edit);
    auto* push = Control<QPushButton>(window_, button);
    line->setText("earlier");
    // Only the queue for the expected kind is filled, and the recorded kind is checked as well, so
    // a button that opens the other dialog fails.
    auto& answers = kind == "save" ? dialogs_->saveAnswers : dialogs_->openAnswers;
    answers = {std::nullopt, QString("/x/chosen.file")};

    push->click();
    QCOMPARE(line->text(), QString("earlier"));
    push->click();
    QCOMPARE(line->text(), QString("/x/chosen.file"));
    QCOMPARE(dialogs_->requests[0].kind, kind);
    QCOMPARE(dialogs_->requests[0].start, QString());  // the edit's text is not handed over
}

// The download list and the proxy list share one remembered name, and the queue has its own. The
// clicks go list, proxy, queue, list: the first chooses /x/list.txt, the second is offered it and
// is cancelled, the third starts empty and takes the last answer, and the fourth is offered
// /x/list.txt again. Neither the cancel nor the queue's choice has replaced it.
void SettingsTabGuiTest::saveDialogOffersTheNameChosenLastThroughEitherButton() {
    dialogs_->saveAnswers = {QString("/x/list.txt"), std::nullopt, QString("/x/proxy.txt")};
    Control<QPushButton>(window_, "ButtonGetNameFileZadan")->click();
    Control<QPushButton>(window_, "ButtonGetFileNameProxy")->click();
    Control<QPushButton>(window_, "ButtonGetFileNameWjr")->click();
    Control<QPushButton>(window_, "ButtonGetNameFileZadan")->click();
    QCOMPARE(dialogs_->requests[1].start, QString("/x/list.txt"));
    QCOMPARE(dialogs_->requests[2].start, QString());  // the queue dialog is another one
    QCOMPARE(dialogs_->requests[3].start, QString("/x/list.txt"));
    QCOMPARE(Control<QLineEdit>(window_, "EditFileNameProxy")->text(), QString());
}

void SettingsTabGuiTest::sharePickerOffersAnInstalledClientsDataUntilAFileIsChosen() {
    QTemporaryDir appData;
    QVERIFY(QDir(appData.path()).mkpath("FlylinkDC++"));
    // An empty file is enough, as the picker offers the path and the test reads nothing from it.
    QFile database(appData.filePath("FlylinkDC++/FlylinkDC.sqlite"));
    QVERIFY(database.open(QIODevice::WriteOnly));
    database.close();
    // The variable belongs to the whole process, so its value is kept and put back after the
    // clicks.
    const QByteArray savedAppData = qgetenv("APPDATA");
    qputenv("APPDATA", appData.path().toUtf8());
    dialogs_->openAnswers = {std::nullopt, QString("/x/files.xml.bz2"), std::nullopt};

    auto* pick = Control<QPushButton>(window_, "ButtonGetHashIndex");
    for (int click = 0; click < 3; ++click) pick->click();
    // Restored before the first check, because a failing QCOMPARE returns from the function at
    // once and would leave the later tests with the changed folder.
    qputenv("APPDATA", savedAppData);

    const QString offered = QDir::toNativeSeparators(database.fileName());
    QCOMPARE(dialogs_->requests[0].start, offered);
    QCOMPARE(dialogs_->requests[1].start, offered);  // nothing chosen yet
    // Once a file has been chosen, it takes the place of the installed client's data as the start.
    QCOMPARE(dialogs_->requests[2].start, QString("/x/files.xml.bz2"));
    QVERIFY(dialogs_->requests[0].filter.contains("FlylinkDC.sqlite (FlylinkDC.sqlite)"));
}

void SettingsTabGuiTest::fontReachesAllFiveResultViews_data() {
    QTest::addColumn<bool>("byPopup");
    QTest::newRow("settings button") << false;
    QTest::newRow("popup item") << true;
}

// The settings button and the popup item must do the same, so both rows run the same steps and
// differ just in what trigger() sets off.
void SettingsTabGuiTest::fontReachesAllFiveResultViews() {
    QFETCH(bool, byPopup);
    const ResultsPanel& results = *Control<ResultsPanel>(window_, "ResultsPanel");
    const QFont before = Control<QListView>(window_, "ListBoxFind")->font();
    QFont chosen("DejaVu Serif");
    chosen.setPointSize(17);
    chosen.setItalic(true);
    // The first dialog is cancelled and has to leave the font as it was; the second confirms.
    dialogs_->fontAnswers = {std::nullopt, chosen};
    auto trigger = [&] {
        if (byPopup)
            Control<QAction>(window_, "ListBoxFSFont")->trigger();
        else
            Control<QPushButton>(window_, "ButtonFontListBoxFind")->click();
    };

    trigger();
    QCOMPARE(Control<QListView>(window_, "ListBoxFind")->font(), before);  // cancelled
    trigger();
    QCOMPARE(dialogs_->fontStarts[0], before);
    QCOMPARE(results.ListBoxFindFont().size, 17);
    for (QListView* view : ResultViews()) {
        QCOMPARE(view->font().family(), QString("DejaVu Serif"));
        // The stored font, turned back into a QFont, must equal what each view shows, so setting
        // and screen cannot drift apart.
        QCOMPARE(view->font(), QFontFromSpec(results.ListBoxFindFont()));
        QVERIFY(view->font().italic());
    }
}

// The background dialogs of the lists and of the memo share one remembered colour. It starts
// black, becomes (10, 20, 30) when the first dialog is confirmed, and is offered to the second.
// That one is cancelled, so the third is offered (10, 20, 30) again.
void SettingsTabGuiTest::colourDialogStartsWithTheColourConfirmedLast() {
    dialogs_->colorAnswers = {QColor(10, 20, 30), std::nullopt, QColor(200, 100, 50)};

    Control<QPushButton>(window_, "ButtonColorListBoxFind")->click();
    Control<QPushButton>(window_, "ButtonColorMemoFulN")->click();  // cancelled
    Control<QAction>(window_, "ListBoxFSBackground")->trigger();

    QCOMPARE(dialogs_->colorStarts,
             (std::vector<QColor>{Qt::black, QColor(10, 20, 30), QColor(10, 20, 30)}));
    for (QListView* view : ResultViews())
        QCOMPARE(view->palette().color(QPalette::Base), QColor(200, 100, 50));
    const ResultsPanel& results = *Control<ResultsPanel>(window_, "ResultsPanel");
    // The memo's dialog was cancelled, so the memo still shows its own stored colour and not the
    // one chosen for the lists.
    QCOMPARE(Control<QPlainTextEdit>(window_, "MemoFulN")->palette().color(QPalette::Base),
             ColorFromNumber(results.MemoFulNColor()));
    QCOMPARE(results.ListBoxFindColor(), NumberFromColor(QColor(200, 100, 50)));
}

void SettingsTabGuiTest::fontDialogChoosesTheTextColourToo_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("result lists") << "ButtonFontListBoxFind";
    QTest::newRow("details memo") << "ButtonFontMemoFulN";
}

// The font dialog offers the text colour with the font. Cancel changes nothing; a colour left
// as offered keeps its number, so a system colour stays one.
void SettingsTabGuiTest::fontDialogChoosesTheTextColourToo() {
    QFETCH(QString, button);
    ResultsPanel& results = *Control<ResultsPanel>(window_, "ResultsPanel");
    const bool lists = button == "ButtonFontListBoxFind";
    const auto stored = [&] { return lists ? results.ListBoxFindFont() : results.MemoFulNFont(); };
    const QList<QListView*> views = ResultViews();
    // Starts as the memo and is replaced by the five views when the button is the one for the
    // lists, so the last check covers whatever this button changes.
    std::vector<QWidget*> shown{Control<QPlainTextEdit>(window_, "MemoFulN")};
    if (lists) shown.assign(views.begin(), views.end());
    const FontSpec before = stored();
    // The case depends on starting from a system colour; with a plain RGB number the check on the
    // kept number below would show nothing.
    QCOMPARE(before.color, kSystemColorWindowText);
    const QColor offered = ColorFromNumber(before.color);
    const QColor red(200, 0, 0);
    dialogs_->fontAnswers = {std::nullopt, QFont("DejaVu Serif"), QFont("DejaVu Serif")};
    // Two colours for three dialogs: the cancelled one uses up a font answer but no colour.
    dialogs_->fontColorAnswers = {offered, red};
    auto* press = Control<QPushButton>(window_, button);

    press->click();  // cancelled
    QCOMPARE(stored(), before);
    press->click();  // another font, the colour as offered
    QCOMPARE(stored().name, std::string("DejaVu Serif"));
    // The number itself is compared. Storing the RGB value of the offered colour would look the
    // same on screen but would no longer be the system colour.
    QCOMPARE(stored().color, before.color);
    press->click();  // another colour
    QCOMPARE(stored().color, NumberFromColor(red));
    for (QWidget* widget : shown) QCOMPARE(widget->palette().color(QPalette::Text), red);
    // The third dialog is still offered the first colour, since the second confirmed it unchanged.
    QCOMPARE(dialogs_->fontColorStarts, (std::vector<QColor>{offered, offered, offered}));
}

void SettingsTabGuiTest::memoFontAndColour() {
    QFont chosen("DejaVu Sans Mono");
    chosen.setPointSize(13);
    dialogs_->fontAnswers = {chosen};
    dialogs_->colorAnswers = {QColor(1, 2, 3)};
    const QPlainTextEdit* memo = Control<QPlainTextEdit>(window_, "MemoFulN");
    // Kept so that the end of the test can show that the lists do not follow the memo's font.
    const QFont listFont = Control<QListView>(window_, "ListBoxFind")->font();
    const QFont memoFont = memo->font();
    Control<QPushButton>(window_, "ButtonFontMemoFulN")->click();
    Control<QPushButton>(window_, "ButtonColorMemoFulN")->click();
    QCOMPARE(dialogs_->fontStarts[0], memoFont);  // the memo's own font
    QCOMPARE(Control<ResultsPanel>(window_, "ResultsPanel")->MemoFulNFont().size, 13);
    QCOMPARE(memo->font().family(), QString("DejaVu Sans Mono"));
    QCOMPARE(memo->palette().color(QPalette::Base), QColor(1, 2, 3));
    QCOMPARE(Control<QListView>(window_, "ListBoxFind")->font(), listFont);
}

void SettingsTabGuiTest::mirrorEditorShowsTheListAndWritesItOnOk() {
    SetMirrors({"http://a/get?md5=", "http://b/get?md5="});
    ResultsPanel& results = *Control<ResultsPanel>(window_, "ResultsPanel");
    // An unusual background for the details memo, so that it can be recognised when the editor
    // takes it over.
    results.SetMemoFulNAppearance(results.MemoFulNFont(), NumberFromColor(QColor(9, 8, 7)));
    QString shownText;
    QColor shownBackground;
    // Runs in place of the modal loop: it notes what the editor shows, types a new list and
    // presses OK. The result it returns is the one the button has set.
    dialogs_->modalAnswers = {[&](QDialog& dialog) {
        auto* memo = Control<QPlainTextEdit>(&dialog, "MemoTxt");
        shownText = memo->toPlainText();
        shownBackground = memo->palette().color(QPalette::Base);
        memo->setPlainText(U("http://c/get?md5=\nhttp://зеркало/?md5=\n"));
        dialog.show();
        Control<QPushButton>(&dialog, "ButtonOk")->click();
        return dialog.result();
    }};

    Control<QPushButton>(window_, "ButtonGetMirrorLG")->click();

    const QString file = QDir::toNativeSeparators(
        QString::fromStdU16String((window_->WorkFolder() / "MirrorLG.txt").Native().u16string()));
    QCOMPARE(dialogs_->requests[0].title, file);
    // Every mirror ends in a line break, the last one too.
    QCOMPARE(shownText, QString("http://a/get?md5=\nhttp://b/get?md5=\n"));
    QCOMPARE(shownBackground, QColor(9, 8, 7));
    // The line break at the end of the typed text adds no empty entry.
    QCOMPARE(Mirrors(), (QStringList{"http://c/get?md5=", U("http://зеркало/?md5=")}));
    // SetMirrors had selected entry 1; a saved list starts again at its first entry.
    QCOMPARE(Control<QComboBox>(window_, "CBoxMirrorLG")->currentIndex(), 0);
    // The file is written in 1251 with CRLF line ends, so the seven letters of "зеркало" take
    // seven bytes.
    QCOMPARE(fixture_->Read("MirrorLG.txt"),
             std::string("http://c/get?md5=\r\nhttp://\xE7\xE5\xF0\xEA\xE0\xEB\xEE/?md5=\r\n"));
}

void SettingsTabGuiTest::emptyMirrorMemoGivesAnEmptyList() {
    SetMirrors({"http://a/"});
    dialogs_->modalAnswers = {[](QDialog& dialog) {
        Control<QPlainTextEdit>(&dialog, "MemoTxt")->clear();
        // Accepted without a click on OK, so the result alone decides that the list is taken over.
        return int(QDialog::Accepted);
    }};
    Control<QPushButton>(window_, "ButtonGetMirrorLG")->click();
    QCOMPARE(Mirrors(), QStringList());
    // A combo box without entries has no current one, which Qt reports as -1. The file is emptied
    // as well.
    QCOMPARE(Control<QComboBox>(window_, "CBoxMirrorLG")->currentIndex(), -1);
    QCOMPARE(fixture_->Read("MirrorLG.txt"), std::string());
}

// The number picks the way out in the test body: a key press, the cancel button or closing the
// window.
void SettingsTabGuiTest::everyWayOfCancellingTheEditorChangesNothing_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Esc") << 0;
    QTest::newRow(U("Отка&заться").toUtf8().constData()) << 1;
    QTest::newRow("close button") << 2;
}

void SettingsTabGuiTest::everyWayOfCancellingTheEditorChangesNothing() {
    QFETCH(int, way);
    SetMirrors({"http://a/", "http://b/"});
    // Differs from both the old list and the typed one, so any write to the file would show.
    fixture_->Write("MirrorLG.txt", "as it was\r\n");
    dialogs_->modalAnswers = {[way](QDialog& dialog) {
        Control<QPlainTextEdit>(&dialog, "MemoTxt")->setPlainText("http://changed/");
        dialog.show();
        dialog.setResult(QDialog::Accepted);  // so that only the cancelling sets Rejected
        if (way == 0) QTest::keyClick(&dialog, Qt::Key_Escape);
        if (way == 1) Control<QPushButton>(&dialog, "ButtonCancel")->click();
        if (way == 2) dialog.close();
        return dialog.result();
    }};

    Control<QPushButton>(window_, "ButtonGetMirrorLG")->click();

    QCOMPARE(Mirrors(), (QStringList{"http://a/", "http://b/"}));
    // The second mirror is still selected, so the list was not even filled again with the same
    // entries, which would have moved the selection.
    QCOMPARE(Control<QComboBox>(window_, "CBoxMirrorLG")->currentIndex(), 1);
    QCOMPARE(fixture_->Read("MirrorLG.txt"), std::string("as it was\r\n"));
    auto* editor = Control<TFormEdit>(window_, "FormEdit");
    // The ampersand marks the letter that works as the button's keyboard shortcut.
    QVERIFY(Control<QPushButton>(editor, "ButtonCancel")->text().contains('&'));
}

void SettingsTabGuiTest::unwritableMirrorFileShowsTheErrorBox() {
    SetMirrors({"http://a/"});
    // Writing a file below this name makes MirrorLG.txt a folder, so the editor's list cannot be
    // saved under it.
    fixture_->Write("MirrorLG.txt/in-the-way", "a folder where the file should go");
    dialogs_->modalAnswers = {[](QDialog& dialog) {
        Control<QPlainTextEdit>(&dialog, "MemoTxt")->setPlainText("http://new/");
        return int(QDialog::Accepted);
    }};
    Control<QPushButton>(window_, "ButtonGetMirrorLG")->click();
    QCOMPARE(dialogs_->errors.size(), 1);
    // The new list reaches the combo box although the file could not be written. No entry is
    // selected, where a successful save selects the first.
    QCOMPARE(Mirrors(), QStringList{"http://new/"});
    QCOMPARE(Control<QComboBox>(window_, "CBoxMirrorLG")->currentIndex(), -1);
}

QTEST_MAIN(SettingsTabGuiTest)
#include "SettingsTabGuiTest.moc"
