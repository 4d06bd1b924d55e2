/*
 * Drags files, folders, text and addresses onto the main window's controls and checks which are
 * taken and where their path ends up. Carried turns a short description from a table into the data
 * of a drag, and DropOn sends it to a control as enter, move and drop events and reports what was
 * accepted. An edit for a path takes one existing file or folder of the kind it holds; on the
 * first tab, a dump dropped beside such edits goes to the dump edit. The last test makes sure that
 * a drop fills an edit and starts no command.
 */
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>

#include "GuiTestHelpers.h"
#include "WindowFixture.h"
#include "app/LogView.h"

using namespace vorlat;
using vorlat::test::Control;
using vorlat::test::WindowFixture;

namespace {

// What a drag carries, written in the tables as "file:<name>" (names of the data folder,
// several separated by "|"), "text:<text>" or "url:<address>".
std::unique_ptr<QMimeData> Carried(const QString& what, const test::TempFolder& data) {
    auto mime = std::make_unique<QMimeData>();
    const QString body = what.section(':', 1);
    if (what.startsWith("file:")) {
        QList<QUrl> urls;
        // The names are made into full local paths, but whether a file exists is not looked at, so
        // a row can drop a missing one.
        for (const QString& name : body.split('|'))
            urls << QUrl::fromLocalFile(QString::fromStdString(data.File(name.toStdString())));
        mime->setUrls(urls);
    } else if (what.startsWith("url:")) {
        // The address goes in both as URL and as text. An edit that refuses the URL must not then
        // insert the text, as a plain line edit would.
        mime->setUrls({QUrl(body)});
        mime->setText(body);
    } else {
        mime->setText(body);
    }
    // The caller owns the data and must keep it until DropOn returns, as the events just point to
    // it. A temporary in the call lives long enough.
    return mime;
}

// Drags over target and drops as a user would; whether the drag was taken (the cursor shows
// it) and whether the drop was.
struct DropOutcome {
    // Kept apart from dropTaken, so a cursor that promises one thing while the drop does another
    // is noticed.
    bool dragTaken;
    bool dropTaken;
};

// All three events are sent even if the first is refused, so a control that refuses the drag but
// would still take the drop is caught.
DropOutcome DropOn(QWidget& target, const QMimeData& mime) {
    const QPoint at(target.width() / 2, target.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &mime,
                          Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    // The drag counts as taken when both enter and move were accepted; a control that accepts one
    // and refuses the other fails.
    return {enter.isAccepted() && move.isAccepted(), drop.isAccepted()};
}

}  // namespace

class FileDropGuiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pathEditTakesWhatItHolds_data();
    void pathEditTakesWhatItHolds();
    void foldersDroppedOnTheRootListAreAdded();
    void dumpDroppedElsewhereOnTheFirstTabNamesTheImport_data();
    void dumpDroppedElsewhereOnTheFirstTabNamesTheImport();
    void dropStartsNothing();

private:
    // A taken path is expected with the separators of the platform, so the names with slashes in
    // the tables have to be converted before a comparison.
    QString Native(const QString& name) const {
        return QDir::toNativeSeparators(QString::fromStdString(data_.File(name.toStdString())));
    }

    // One folder serves all tests and init writes the same files into it again each time. It is
    // declared before fixture_ and so outlives the window on destruction.
    test::TempFolder data_;
    std::unique_ptr<WindowFixture> fixture_;
    TFormVorlat* window_ = nullptr;
};

void FileDropGuiTest::init() {
    // The content is a mere "x", so what a control takes here cannot depend on a valid archive or
    // index. Names with a slash also provide the folders the rows drop, such as csv and FileIndex.
    for (const char* name :
         {"lib.sql", "libgen.rar", "queue.wjr", "proxy.txt", "HashIndex.xml", "client.exe",
          "FileIndex/CURRENT", "csv/a.csv", "tth/a.txt", "roots/one/x.pdf", "roots/two/y.pdf"})
        data_.Write(name, "x");
    fixture_ = std::make_unique<WindowFixture>();
    window_ = &fixture_->Open();
}

void FileDropGuiTest::cleanup() {
    fixture_.reset();
}

// The first nine rows are taken and the last seven refused. The table is filled before init runs,
// so it holds bare names, which the test turns into paths.
void FileDropGuiTest::pathEditTakesWhatItHolds_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("taken");  // the data folder's name the edit then holds, or none

    QTest::newRow("dump") << "EditDumpFile"
                          << "file:lib.sql"
                          << "lib.sql";
    QTest::newRow("queue") << "EditFileNameWjr"
                           << "file:queue.wjr"
                           << "queue.wjr";
    QTest::newRow("proxy list") << "EditFileNameProxy"
                                << "file:proxy.txt"
                                << "proxy.txt";
    // This edit takes a file as well as a folder, unlike the folder edits further down, which
    // refuse a file.
    QTest::newRow("share file") << "EditHashIndex"
                                << "file:HashIndex.xml"
                                << "HashIndex.xml";
    QTest::newRow("share folder") << "EditHashIndex"
                                  << "file:FileIndex"
                                  << "FileIndex";
    QTest::newRow("DC client") << "EditPathDC"
                               << "file:client.exe"
                               << "client.exe";
    QTest::newRow("download list") << "EditNameFileZadan"
                                   << "file:proxy.txt"
                                   << "proxy.txt";
    QTest::newRow("catalogue folder") << "EditDirCSV"
                                      << "file:csv"
                                      << "csv";
    QTest::newRow("hash folder") << "EditDirTTH"
                                 << "file:tth"
                                 << "tth";

    // From here on the third column is empty: the drag and the drop must be refused and the edit
    // must keep its text.
    QTest::newRow("file on a folder edit") << "EditDirCSV"
                                           << "file:csv/a.csv"
                                           << "";
    QTest::newRow("folder on a file edit") << "EditFileNameWjr"
                                           << "file:csv"
                                           << "";
    QTest::newRow("missing file") << "EditDumpFile"
                                  << "file:none.sql"
                                  << "";
    // Both files exist, so it is their number that is refused: the edit has room for one path.
    QTest::newRow("two files") << "EditDumpFile"
                               << "file:lib.sql|libgen.rar"
                               << "";
    // A path carried as plain text is not a file, and a path edit refuses it.
    QTest::newRow("text") << "EditDumpFile"
                          << "text:/tmp/lib.sql"
                          << "";
    QTest::newRow("text on a folder edit") << "EditDirTTH"
                                           << "text:folder"
                                           << "";
    QTest::newRow("web address") << "EditPathDC"
                                 << "url:https://example.org/client.exe"
                                 << "";
}

void FileDropGuiTest::pathEditTakesWhatItHolds() {
    QFETCH(QString, edit);
    QFETCH(QString, dropped);
    QFETCH(QString, taken);
    auto* target = Control<QLineEdit>(window_, edit);
    // Differs from all the paths in the table, so a refused drop can be told from one that cleared
    // or replaced the text.
    target->setText("before");

    const DropOutcome outcome = DropOn(*target, *Carried(dropped, data_));

    QCOMPARE(outcome.dragTaken, !taken.isEmpty());
    QCOMPARE(outcome.dropTaken, !taken.isEmpty());
    QCOMPARE(target->text(), taken.isEmpty() ? "before" : Native(taken));
}

void FileDropGuiTest::foldersDroppedOnTheRootListAreAdded() {
    auto* list = Control<QListWidget>(window_, "ListBoxRootLG");
    // The list starts from one known entry, which shows below that dropped folders are added after
    // it, in the order of the drag, and do not replace it.
    list->clear();
    list->addItem("first");

    QVERIFY(DropOn(*list, *Carried("file:roots/one|roots/two", data_)).dropTaken);
    // The refused drags stand before the comparison, so it also proves that they added nothing.
    QVERIFY(!DropOn(*list, *Carried("file:roots/one/x.pdf", data_)).dragTaken);
    QVERIFY(!DropOn(*list, *Carried("text:roots", data_)).dragTaken);

    QCOMPARE(window_->RootFolders(),
             (std::vector<std::string>{"first", Native("roots/one").toStdString(),
                                       Native("roots/two").toStdString()}));
}

void FileDropGuiTest::dumpDroppedElsewhereOnTheFirstTabNamesTheImport_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("taken");

    // The tab and the edits without a path of their own hand a dump on to EditDumpFile. The tab
    // refuses another kind of file, a folder and text.
    QTest::newRow("archive on the tab") << "TabSheet1"
                                        << "file:libgen.rar" << true;
    QTest::newRow("dump on the extension edit") << "EditExt"
                                                << "file:lib.sql" << true;
    QTest::newRow("dump on the address edit") << "EditURL"
                                              << "file:lib.sql" << true;
    QTest::newRow("other file on the tab") << "TabSheet1"
                                           << "file:proxy.txt" << false;
    QTest::newRow("folder on the tab") << "TabSheet1"
                                       << "file:csv" << false;
    QTest::newRow("text on the tab") << "TabSheet1"
                                     << "text:lib.sql" << false;
}

void FileDropGuiTest::dumpDroppedElsewhereOnTheFirstTabNamesTheImport() {
    QFETCH(QString, target);
    QFETCH(QString, dropped);
    QFETCH(bool, taken);
    auto* dump = Control<QLineEdit>(window_, "EditDumpFile");
    dump->setText("before");

    const DropOutcome outcome =
        DropOn(*Control<QWidget>(window_, target), *Carried(dropped, data_));

    QCOMPARE(outcome.dropTaken, taken);
    // The dropped path must appear in the dump edit even though the drop went to another control.
    QCOMPARE(dump->text(), taken ? Native(dropped.section(':', 1)) : "before");
}

void FileDropGuiTest::dropStartsNothing() {
    // Text dropped on an edit that holds no path is still the edit's own business.
    auto* address = Control<QLineEdit>(window_, "EditURL");
    QVERIFY(DropOn(*address, *Carried("text:http://mirror", data_)).dragTaken);

    DropOn(*Control<QLineEdit>(window_, "EditDumpFile"), *Carried("file:lib.sql", data_));
    DropOn(*Control<QWidget>(window_, "TabSheet1"), *Carried("file:libgen.rar", data_));

    // Any command that had started would have left a log line or a status text.
    QCOMPARE(vorlat::test::MemoLines(*Control<LogView>(window_, "MemoLog")), QStringList());
    QCOMPARE(Control<QLabel>(window_, "StatusPanel1")->text(), QString());
}

QTEST_MAIN(FileDropGuiTest)
#include "FileDropGuiTest.moc"
