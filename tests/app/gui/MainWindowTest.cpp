/*
 * Checks the main window as a whole: names, kinds and captions of its controls, its opening state,
 * the shortcuts, the stop flag, the handling of failing commands, the log and status output, the
 * result views and the list editor. Each test opens a new window from the fixture, whose dialogs
 * record errors instead of waiting for a user. Commands are played by lambdas given to RunHandler,
 * mostly with a LongOperationFrame inside: the frame handles buttons and output, and RunHandler
 * turns an exception into an error box. Controls are looked up by object name, so the names are
 * part of what is tested.
 */
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>

#include "WindowFixture.h"
#include "app/LogView.h"
#include "app/LongOperationFrame.h"
#include "app/RadioGroup.h"
#include "app/ResultListModel.h"
#include "app/TFormEdit.h"
#include "platform/Cp1251.h"
#include "platform/LogSink.h"
#include "platform/PlatformError.h"
#include "platform/Progress.h"
#include "search/ResultRows.h"

using namespace vorlat;
using vorlat::test::Control;
using vorlat::test::WindowFixture;

namespace {

// The caption or initial text the user sees on a control, whatever its kind.
QString CaptionOf(QObject* object) {
    // The casts go from kind to kind and the first that fits decides. An action comes first
    // because it is not a widget and would find nothing further down.
    if (auto* action = qobject_cast<QAction*>(object)) return action->text();
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(object)) return group->title();
    if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(object)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(object)) return combo->currentText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(object)) return memo->toPlainText();
    // A list has no caption, so its number of rows stands in for it; "0" in the table means that
    // it opens empty.
    if (auto* view = qobject_cast<QAbstractItemView*>(object)) {
        return QString::number(view->model()->rowCount());
    }
    auto* widget = qobject_cast<QWidget*>(object);
    // The menu ends here too, since a popup is a window of its own, and its empty title is what
    // the table expects.
    if (widget && widget->isWindow()) return widget->windowTitle();
    // A tab page sits in the tab widget's stack; its caption is the tab's text.
    if (widget && widget->parentWidget()) {
        // The parent of a page is the stack inside the tab widget, so the tab widget is one level
        // further up. A control deeper in the page does not match.
        if (auto* tabs = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget())) {
            return tabs->tabText(tabs->indexOf(widget));
        }
    }
    // Panels, splitters, tab widgets and the help browser have no text to compare, so their rows
    // expect an empty caption.
    return QString();
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Makes the fixture without a window; each test calls Open itself and can prepare the fixture
    // before that.
    void init() { fixture_ = std::make_unique<WindowFixture>(); }
    void cleanup() { fixture_.reset(); }

    void controlsCarryTheirNamesCaptionsAndKinds_data();
    void controlsCarryTheirNamesCaptionsAndKinds();
    void windowOpensOnTheSearchResultsWithItsCaptionAndSize();
    void shortcutsActOnlyWhileTheResultListHasFocus_data();
    void shortcutsActOnlyWhileTheResultListHasFocus();
    void eitherStopButtonSetsTheOneFlagDuringAPump_data();
    void eitherStopButtonSetsTheOneFlagDuringAPump();
    void exitClosesTheWindow();
    void failingCommandShowsTheErrorAndGetsItsButtonBack();
    void frameFlushesTheLastStatusAndLogLinesWhenTheCommandEnds();
    void logLinesStandBehindTheErrorBoxAndAnEmptyFirstLineSurvives();
    void fiveResultViewsShowTheirColumnsOfOneModel();
    void listEditorHasItsControlsAndEscCancels();

private:
    // Renewed for each table row, so neither recorded errors nor the state of a window carry over.
    std::unique_ptr<WindowFixture> fixture_;
};

void MainWindowTest::controlsCarryTheirNamesCaptionsAndKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    // The control's name serves as the tag of the row, and the test reads it back from there, so
    // it needs no column. The names must be unique for that reason as well.
    auto row = [](const char* name, const char* kind, const char* caption) {
        QTest::newRow(name) << QString(kind) << QString::fromUtf8(caption);
    };
    row("PageControlAll", "QTabWidget", "");
    // Captions are compared character by character, with their leading and double blanks and their
    // spelling. A caption changed in the window has to be changed here in the same way.
    row("TabSheet1", "QWidget", "Создание списока загрузки (плоский текст URL *.txt)");
    row("GroupBox1", "QGroupBox", "");
    row("GroupBoxLoadFromTTH", "QGroupBox",
        " Папка с файлами *.* где есь хэши TTH скачанных файлов");
    // Several edits open with their own name as text, and that is the expected value, not a slip
    // in the row.
    row("EditDirTTH", "QLineEdit", "EditDirTTH");
    row("ButtonGetDirTTH", "QPushButton", "?");
    row("GroupBoxExt", "QGroupBox",
        " Укажи через ; расширения загружаемых файлов например: pdf;djvu;chm; . Пустое поле - "
        "все файлы. ");
    row("EditExt", "QLineEdit", "");
    row("GroupBoxNameFileZadan", "QGroupBox",
        " Выберите имя *.txt куда запишем задание на скачивание файлов");
    row("EditNameFileZadan", "QLineEdit", "");
    row("ButtonGetNameFileZadan", "QPushButton", "?");
    row("GroupBoxURL", "QGroupBox", "URL");
    row("EditURL", "QLineEdit", "http://libgen.rs/get?md5=");
    row("GroupBoxLoadFromCSV", "QGroupBox",
        " Папка с файлами *.CSV (http://libgen.rs/files/LibraryGenesis_Index_CSV_UTF8.7z)");
    row("EditDirCSV", "QLineEdit", "EditDirCSV");
    row("ButtonGetDirCSV", "QPushButton", "?");
    row("CBoxUtf8ToAnsi", "QCheckBox", "Utf8ToAnsi");
    row("CkBoxFilename", "QCheckBox", "Не пустой Filename");
    row("GroupBoxLog", "QGroupBox", "Log");
    // The class is named with its namespace, because the check compares with the name in Qt's
    // class information.
    row("MemoLog", "vorlat::LogView", "");
    row("PanelControl", "QFrame", "");
    row("ButtonStart", "QPushButton", "Создать список загружаемых файлов! Start");
    row("ButtonStop", "QPushButton", "Stop");
    row("ButtonExit", "QPushButton", "Выход");

    row("TabSheet2", "QWidget", "Интеграция в очередь загрузки ReGet-а списка прокси серверов");
    row("GBoxFileNameWjr", "QGroupBox", " Выберите имя файла очереди *.wjr (Обычно default.wjr)");
    row("EditFileNameWjr", "QLineEdit", "");
    row("ButtonGetFileNameWjr", "QPushButton", "?");
    row("GBoxFileNameProxy", "QGroupBox",
        " Выберите имя файла со списками прокси серверов  *.txt (в каждой строке должен быть "
        "один адрес сервера )");
    row("EditFileNameProxy", "QLineEdit", "");
    row("ButtonGetFileNameProxy", "QPushButton", "?");
    row("GBoxLogInPr", "QGroupBox", " Log \"интеграции\" ");
    row("MemoLogInPr", "vorlat::LogView", "");
    row("PanelControlIn", "QFrame", "");
    row("ButtonProxiIn", "QPushButton", "Интегрировать");
    row("ButtonProxyAll", "QPushButton", "Всего прокси");
    row("ButtonDownloadsAll", "QPushButton", "Всего загрузок");
    row("ButtonStatPZ", "QPushButton", "Отношение загр./прокси");
    row("ButtonUniqueProxy", "QPushButton", "Искл. одинаков. прокси");
    row("ButtonGoodProxy", "QPushButton", "Найт.раб.прокси из очереди");
    row("GBoxFindGoodProxy", "QGroupBox", " Тестирование  покси серверов ");
    row("ButtonFindGoodProxy", "QPushButton", "Оставить только раб. прокси");
    row("ButtonStopFP", "QPushButton", "Stop");
    row("CBoxTestMySite", "QCheckBox", "Test libgen.rs key");
    row("CBoxTestGoogle", "QCheckBox", "Test Google");
    row("CBoxTestYandex", "QCheckBox", "Test Yandex");
    row("CBoxTestURL", "QCheckBox", "Test URL");
    row("LabelTestURL", "QLabel", "URL");
    row("EditTestURL", "QLineEdit", "EditTestURL");
    row("LabelKeyURL", "QLabel", "Key");
    row("EditKeyURL", "QLineEdit", "EditKeyURL");

    row("TabSheet3", "QWidget", "Библиотеки");
    row("PageControlBibl", "QTabWidget", "");
    row("TabSheet4", "QWidget", "Поиск");
    row("GroupBoxPoisk", "QGroupBox", "Поисковое выражение");
    row("EditPoisk", "QLineEdit", "");
    row("ButtonLG", "QPushButton", "в Library Genesis");
    row("ButtonPR", "QPushButton", "В файлах шары DC киента");
    row("ButtonLgToPR", "QPushButton", "+");
    row("ButtonTestFilesYes", "QPushButton", "только с файлами");
    row("ButtonTestFilesNo", "QPushButton", "без файлов");
    row("ButtonPoiskInFind", "QPushButton", "Поиск в найденном");
    row("PageControlFind", "QTabWidget", "");
    row("TabSheet6", "QWidget", "Авторы+Названия");
    // This list and the four on the next tabs are views of one model, so all of them start at 0
    // rows.
    row("ListBoxFind", "QListView", "0");
    row("Splitter1", "QSplitter", "");
    row("GroupBox2", "QGroupBox", "  Информация ");
    row("MemoFulN", "QPlainTextEdit", "");
    row("TabSheet7", "QWidget", "Файлы");
    row("ListBoxNameFiles", "QListView", "0");
    row("TabSheet8", "QWidget", "MD5");
    row("ListBoxMD5", "QListView", "0");
    row("TabSheet9", "QWidget", "TTH");
    row("ListBoxTTH", "QListView", "0");
    row("TabSheet10", "QWidget", "Size");
    row("ListBoxSize", "QListView", "0");

    row("TabSheet5", "QWidget", "Настройки");
    row("GBoxRootLG", "QGroupBox",
        " Корневые папки Library Genesis (тестируются по очереди, пока файл не будет найден) ");
    // The number of root folders, which is 0 in a window opened by the fixture without any.
    row("ListBoxRootLG", "QListWidget", "0");
    row("PanelRootLG", "QFrame", "");
    row("ButtonClearRootLG", "QPushButton", "Очистить");
    row("ButtonDelRootLG", "QPushButton", "Удалить");
    row("ButtonAddRootLG", "QPushButton", "Добавить");
    row("GroupBoxHashIndex", "QGroupBox",
        " Файл HashIndex.xml (Здесь пиринговый клиент хранит хэш и имя расшаренного файла) ");
    row("EditHashIndex", "QLineEdit", "EditHashIndex");
    row("ButtonGetHashIndex", "QPushButton", "?");
    row("GroupBoxViz", "QGroupBox", " Шрифты, цвет фона");
    row("ButtonFontListBoxFind", "QPushButton", "Шрифт окна \"Название+Автор\"");
    row("ButtonColorListBoxFind", "QPushButton", "Цвет окна \"Название+Автор\"");
    row("ButtonFontMemoFulN", "QPushButton", "Шрифт окна \" Информация\"");
    row("ButtonColorMemoFulN", "QPushButton", "Цвет окна \" Информация\"");
    row("GroupBoxMirrorLG", "QGroupBox",
        " Сервера для скачки файлов  Library Genesis например: http://libgen.rs/get?md5=");
    row("CBoxMirrorLG", "QComboBox", "CBoxMirrorLG");
    row("ButtonGetMirrorLG", "QPushButton", "?");

    row("TabSheet11", "QWidget", "magnet ссылки");
    row("GroupBoxHelpMagnet", "QGroupBox",
        " Что такое магнет ссылки и как ими пользоваться (выдержки из помощи по FlylinkDC)  ");
    // CaptionOf knows no text for this kind, so the caption is empty here; the help text itself is
    // checked by the test of the opening window.
    row("RichEditHelpMagnet", "QTextBrowser", "");
    row("RadioGroupNFInMagnet", "QGroupBox",
        "  Как будем формировать имя файла для магнет ссылки  ");
    // The buttons inside the group have names of their own, made from the group's name and their
    // index from 0.
    row("RadioGroupNFInMagnetItem0", "QRadioButton", "Только имя файла");
    row("RadioGroupNFInMagnetItem1", "QRadioButton", "Имя файла и путь к нему");
    row("GroupBoxDC", "QGroupBox",
        "Укажите где у вас находится StrongDC.exe (типично: C:\\Program "
        "Files\\sdc2хх\\StrongDC.exe)");
    row("EditPathDC", "QLineEdit", "");
    row("ButtonGetPathDC", "QPushButton", "найти StrongDC.exe");

    row("StatusBar", "QStatusBar", "");
    row("StatusPanel0", "QLabel", "");
    row("StatusPanel1", "QLabel", "");
    // The menu and its actions are found like the controls, as they are children of the window
    // too.
    row("PMenuListBoxF", "QMenu", "");
    row("ListBoxFDOpenDoc", "QAction", "Открыть файл");
    row("ListBoxFDLoadHttp", "QAction", "Скачать с http://...");
    row("ListBoxFDLoadHttpAll", "QAction", "Скачать всё с http://...");
    row("ListBoxFDLoad", "QAction", "Скачать из DC-сети (Ins)");
    row("ListBoxFDelFromList", "QAction", "Удалить из списка (Del)");
    row("ListBoxFSFont", "QAction", "Выбрать шрифт");
    row("ListBoxFSBackground", "QAction", "Выбрать фон");
}

void MainWindowTest::controlsCarryTheirNamesCaptionsAndKinds() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    TFormVorlat& window = fixture_->Open();
    // The search goes through all levels below the window. Exactly one hit is demanded, since a
    // second object of the same name would make lookups by name uncertain.
    const QList<QObject*> found = window.findChildren<QObject*>(QTest::currentDataTag());
    QCOMPARE(found.size(), 1);
    // A derived class passes as well: "QFrame" or "QGroupBox" names what the control must at least
    // be. On failure the real class is printed.
    QVERIFY2(found[0]->inherits(kind.toLatin1()), found[0]->metaObject()->className());
    QCOMPARE(CaptionOf(found[0]), caption);
}

void MainWindowTest::windowOpensOnTheSearchResultsWithItsCaptionAndSize() {
    TFormVorlat& window = fixture_->Open();
    QCOMPARE(window.windowTitle(), QString::fromUtf8("Синхронизация с libgen.rs"));
    // 741 wide, or as wide as the main tabs' captions need when the system font is wider.
    QCOMPARE(window.size(), QSize(std::max(741, window.minimumSizeHint().width()), 593));
    // Three tab widgets lie inside each other, and the search results show only if each of them
    // has the right page in front.
    QCOMPARE(Control<QTabWidget>(&window, "PageControlAll")->currentWidget(),
             Control<QWidget>(&window, "TabSheet3"));
    QCOMPARE(Control<QTabWidget>(&window, "PageControlBibl")->currentWidget(),
             Control<QWidget>(&window, "TabSheet4"));
    QCOMPARE(Control<QTabWidget>(&window, "PageControlFind")->currentWidget(),
             Control<QWidget>(&window, "TabSheet6"));
    QCOMPARE(Control<QPushButton>(&window, "ButtonLgToPR")->toolTip(),
             QString::fromUtf8("Заменим ссылкина файлы из репозитария на ссылки из шары "
                               "пирингового клиента"));
    QCOMPARE(Control<RadioGroup>(&window, "RadioGroupNFInMagnet")->ItemIndex(), 0);
    QVERIFY(Control<QCheckBox>(&window, "CBoxUtf8ToAnsi")->isChecked());
    QVERIFY(Control<QCheckBox>(&window, "CkBoxFilename")->isChecked());
    QCOMPARE(Control<QLabel>(&window, "StatusPanel0")->width(), 100);
    // The captions table cannot see this text, so the test looks for the magnet prefix, two of its
    // parameters and the headings.
    const QString help = Control<QTextBrowser>(&window, "RichEditHelpMagnet")->toPlainText();
    for (const char* heading :
         {"magnet:?xt=urn:tree:tiger:", "&xl=", "&dn=", "Что такое магнет-ссылка?",
          "Какие преимущества есть у магнет-ссылок?", "Как создать магнет-ссылку?",
          "Подводные камни и часто наступаемые грабли", "Магнет-ссылки и папки", "Что дальше?"}) {
        QVERIFY2(help.contains(QString::fromUtf8(heading)), heading);
    }
}

void MainWindowTest::shortcutsActOnlyWhileTheResultListHasFocus_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Three of the five shortcuts share the Insert key and differ in the modifier, so a shortcut
    // that ignores modifiers would set off the wrong action.
    QTest::newRow("F3") << "ListBoxFDOpenDoc" << int(Qt::Key_F3) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+Ins") << "ListBoxFDLoadHttp" << int(Qt::Key_Insert)
                              << int(Qt::ControlModifier);
    QTest::newRow("Shift+Ins") << "ListBoxFDLoadHttpAll" << int(Qt::Key_Insert)
                               << int(Qt::ShiftModifier);
    QTest::newRow("Ins") << "ListBoxFDLoad" << int(Qt::Key_Insert) << int(Qt::NoModifier);
    QTest::newRow("Del") << "ListBoxFDelFromList" << int(Qt::Key_Delete) << int(Qt::NoModifier);
}

void MainWindowTest::shortcutsActOnlyWhileTheResultListHasFocus() {
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TFormVorlat& window = fixture_->Open();
    window.show();
    // Shortcuts work in the active window, so a key sent before activation would reach no action
    // and the first check would pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    std::vector<std::unique_ptr<QSignalSpy>> spies;
    QSignalSpy* target = nullptr;
    for (QAction* item : Control<QMenu>(&window, "PMenuListBoxF")->actions()) {
        // Every action is watched, not just the expected one, to catch a key that sets off a
        // second action.
        spies.push_back(std::make_unique<QSignalSpy>(item, &QAction::triggered));
        // The pointer goes to the spy itself and not to its place in the vector, so it stays good
        // when later additions move the vector's contents.
        if (item->objectName() == action) target = spies.back().get();
    }
    QVERIFY(target);
    auto triggeredInAll = [&] {
        int total = 0;
        for (const auto& spy : spies) total += spy->count();
        return total;
    };

    // Insert and Delete belong to the text while an edit has the focus. If Del acted from here,
    // correcting a search text would remove rows from the results.
    auto* edit = Control<QLineEdit>(&window, "EditPoisk");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(triggeredInAll(), 0);

    auto* list = Control<QListView>(&window, "ListBoxFind");
    list->setFocus();
    QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(target->count(), 1);
    // Together with the count above this means that the expected action ran once and none of the
    // others did.
    QCOMPARE(triggeredInAll(), 1);
}

void MainWindowTest::eitherStopButtonSetsTheOneFlagDuringAPump_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("byShowProgress");
    // The four rows cross the two buttons with the two ways in which a running command pumps
    // messages: as part of showing a status text, or by itself.
    QTest::newRow("download tab, status text") << "ButtonStop" << true;
    QTest::newRow("proxy tab, status text") << "ButtonStopFP" << true;
    QTest::newRow("download tab, plain pump") << "ButtonStop" << false;
    QTest::newRow("proxy tab, plain pump") << "ButtonStopFP" << false;
}

void MainWindowTest::eitherStopButtonSetsTheOneFlagDuringAPump() {
    QFETCH(QString, button);
    QFETCH(bool, byShowProgress);
    TFormVorlat& window = fixture_->Open();
    auto* stop = Control<QPushButton>(&window, button);
    // A new window must start without a stop request, or the check at the end would prove nothing.
    QVERIFY(!window.StopRequested);

    // A long operation that has pumped recently: the click waits for the next due pump.
    ProcessMessages();
    // No event loop runs here, so the click stays queued until one of the calls below pumps
    // messages.
    QTimer::singleShot(0, stop, &QPushButton::click);
    // Pumps are held to a certain pace, and one made straight after the last may be skipped. The
    // wait of 30 ms makes the next one due.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    if (byShowProgress) {
        ShowProgress("file 1");
    } else {
        ProcessMessages();
    }
    QVERIFY(window.StopRequested);
    // Stop just sets the flag. It takes no part in disabling or enabling Start, which is the
    // business of a command's frame.
    QVERIFY(Control<QPushButton>(&window, "ButtonStart")->isEnabled());
}

void MainWindowTest::exitClosesTheWindow() {
    TFormVorlat& window = fixture_->Open();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A real mouse click needs a visible window, which is why the test waits for it to be exposed.
    QTest::mouseClick(Control<QPushButton>(&window, "ButtonExit"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void MainWindowTest::failingCommandShowsTheErrorAndGetsItsButtonBack() {
    TFormVorlat& window = fixture_->Open();
    auto* start = Control<QPushButton>(&window, "ButtonStart");
    auto* search = Control<QPushButton>(&window, "ButtonLG");
    // After RunHandler returns the buttons are enabled again, so their state during the run has to
    // be noted from inside the command.
    bool disabledWhileRunning = false;
    window.RunHandler([&] {
        // The frame disables the listed buttons for as long as it lives. The exception below
        // destroys it on the way out, and that gives the buttons back without any code in the
        // command.
        LongOperationFrame frame(window, {start, search});
        disabledWhileRunning = !start->isEnabled() && !search->isEnabled();
        // The message travels in CP1251 and must reach the error box as proper Cyrillic, which the
        // comparison below checks.
        throw PlatformError(Utf8ToCp1251("Не удаётся открыть файл \"список.txt\""));
    });
    QVERIFY(disabledWhileRunning);
    QVERIFY(start->isEnabled());
    QVERIFY(search->isEnabled());
    QCOMPARE(fixture_->dialogs.errors,
             QStringList{QString::fromUtf8("Не удаётся открыть файл \"список.txt\"")});

    // Running out of memory ends the command the same way, not the program.
    window.RunHandler([&] {
        LongOperationFrame frame(window, {start});
        // This exception is not a PlatformError and has no text fit for the user, so the box shows
        // a fixed message.
        throw std::bad_alloc();
    });
    QVERIFY(start->isEnabled());
    QCOMPARE(fixture_->dialogs.errors.size(), 2);
    QCOMPARE(fixture_->dialogs.errors.last(), QString("Out of memory"));

    // The program keeps running: the next command runs normally.
    bool ran = false;
    window.RunHandler([&] { ran = true; });
    QVERIFY(ran);
    // Still 2: the command that went well added no error.
    QCOMPARE(fixture_->dialogs.errors.size(), 2);
}

void MainWindowTest::frameFlushesTheLastStatusAndLogLinesWhenTheCommandEnds() {
    TFormVorlat& window = fixture_->Open();
    auto* memo = Control<LogView>(&window, "MemoLog");
    // Text left in the view from before, which the Clear inside the command has to remove.
    memo->setPlainText("from an earlier run");
    window.RunHandler([&] {
        LongOperationFrame frame(window, {Control<QPushButton>(&window, "ButtonStart")});
        window.MemoLogLog().Clear();
        // The loop runs far faster than the screen needs to be updated. Whatever is held back on
        // the way, no line may be lost and the last status has to win.
        for (int i = 1; i <= 3000; ++i) {
            window.MemoLogLog().Add("line " + std::to_string(i));
            ShowProgress("record " + std::to_string(i));
        }
        window.MemoLogLog().Add(Utf8ToCp1251("Готово"));
        ShowProgress(Utf8ToCp1251("Всего: 3000"));
        // Ends the command by an exception, so the last lines can reach the window only if the
        // output is also flushed when a command fails.
        throw std::runtime_error("stopped");
    });
    const QStringList lines = memo->toPlainText().split('\n');
    QCOMPARE(lines.size(), 3001);
    QCOMPARE(lines.first(), QString("line 1"));
    QCOMPARE(lines[2999], QString("line 3000"));
    QCOMPARE(lines.last(), QString::fromUtf8("Готово"));
    // The text of the last ShowProgress call, not of the last one that happened to be drawn.
    // Status goes to the second panel and leaves the first empty.
    QCOMPARE(Control<QLabel>(&window, "StatusPanel1")->text(), QString::fromUtf8("Всего: 3000"));
    QCOMPARE(Control<QLabel>(&window, "StatusPanel0")->text(), QString());
    QCOMPARE(fixture_->dialogs.errors, QStringList{"stopped"});
}

void MainWindowTest::logLinesStandBehindTheErrorBoxAndAnEmptyFirstLineSurvives() {
    TFormVorlat& window = fixture_->Open();
    QString shownBehindTheBox;
    auto* memo = Control<LogView>(&window, "MemoLogInPr");
    // Called at the moment the error is shown. Reading the view after RunHandler would not tell
    // whether the lines were there before the box or came after it.
    fixture_->dialogs.onError = [&] { shownBehindTheBox = memo->toPlainText(); };
    window.RunHandler([&] {
        window.MemoLogInPrLog().Add("");
        // Puts the empty line into the view by itself. An empty view and a view with one empty
        // line have the same text, so the next flush must not take the view for empty and write
        // "second" on the first line.
        window.FlushOutput();
        window.MemoLogInPrLog().Add("second");
        throw std::runtime_error("cannot open");
    });
    // The line break in front of "second" is the trace of the empty first line. "second" was never
    // flushed by the command, so it got there on the way to the error box.
    QCOMPARE(shownBehindTheBox, QString("\nsecond"));
}

// A catalogue hit shows the record's texts; a row with texts of its own shows those.
void MainWindowTest::fiveResultViewsShowTheirColumnsOfOneModel() {
    TFormVorlat& window = fixture_->Open();
    const std::string title = Utf8ToCp1251("Автор - Книга");
    window.Catalog().Add({.title = title,
                          .fileName = "a/b.pdf",
                          .md5 = "MD5A",
                          .tth = "TTHA",
                          .size = "10",
                          .extension = "pdf"});
    auto* model = Control<ResultListModel>(&window, "ResultLists");
    ResultRows rows = model->NewRows();
    // The row names its record by index in the catalogue, here the one just added, and the views
    // fetch its texts from there.
    rows.AddRecord(0);
    // The texts stand in the order of the views: title, file name, MD5, TTH, size. An empty text
    // is shown as empty and is not filled from the catalogue.
    rows.AddTexts({"Second", "c/d.djvu", "", "TTHB", ""});
    rows.AddRecord(0);
    model->Replace(std::move(rows));
    const std::pair<QListView*, QStringList> expected[] = {
        {Control<QListView>(&window, "ListBoxFind"),
         {QString::fromUtf8("Автор - Книга"), "Second"}},
        {Control<QListView>(&window, "ListBoxNameFiles"), {"a/b.pdf", "c/d.djvu"}},
        {Control<QListView>(&window, "ListBoxMD5"), {"MD5A", ""}},
        {Control<QListView>(&window, "ListBoxTTH"), {"TTHA", "TTHB"}},
        {Control<QListView>(&window, "ListBoxSize"), {"10", ""}},
    };
    // Removes the third row, a repeat of the first record. The views were looked up before and are
    // read after, so all five must follow the one model.
    model->RemoveRow(2);
    for (const auto& [view, texts] : expected) {
        // With uniform sizes Qt measures one row instead of all of them, which keeps long result
        // lists quick.
        QVERIFY(view->uniformItemSizes());
        // Each view reads its own column of the shared model; a view set to the wrong column would
        // show another view's texts.
        const QStringList shown = {view->model()->index(0, view->modelColumn()).data().toString(),
                                   view->model()->index(1, view->modelColumn()).data().toString()};
        QCOMPARE(view->model()->rowCount(), 2);
        QCOMPARE(shown, texts);
    }
}

void MainWindowTest::listEditorHasItsControlsAndEscCancels() {
    // The editor already exists as a child of the main window and stays hidden until it is needed.
    TFormEdit& form = *Control<TFormEdit>(&fixture_->Open(), "FormEdit");
    QCOMPARE(form.windowTitle(), QString("FormEdit"));
    QCOMPARE(form.size(), QSize(529, 350));
    QVERIFY(form.isHidden());
    QCOMPARE(Control<QGroupBox>(&form, "GroupBoxControl")->title(),
             QString::fromUtf8("Управление"));
    auto* ok = Control<QPushButton>(&form, "ButtonOk");
    // The ampersand marks the letter for the keyboard and is part of the text that Qt returns.
    QCOMPARE(ok->text(), QString::fromUtf8("Пр&инять изменения"));
    QCOMPARE(Control<QPushButton>(&form, "ButtonCancel")->text(), QString::fromUtf8("Отка&заться"));
    QCOMPARE(Control<QPlainTextEdit>(&form, "MemoTxt")->lineWrapMode(), QPlainTextEdit::NoWrap);

    // exec does not return until the dialog is closed, so the key has to be queued before it; the
    // dialog's own event loop then delivers it.
    QTimer::singleShot(0, &form, [&form] { QTest::keyClick(&form, Qt::Key_Escape); });
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    // The same form is run a second time, which also shows that a cancelled editor can be opened
    // again.
    QTimer::singleShot(0, ok, &QPushButton::click);
    QCOMPARE(form.exec(), int(QDialog::Accepted));
}

// Makes the application object and runs the slots. The test class is defined in a .cpp, so the
// .moc file has to be included after it.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
