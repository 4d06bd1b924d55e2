// The real file and folder pickers, answered from a timer while they run modally.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/FontColorDialog.h"
#include "app/QtDialogs.h"

using namespace vorlat;

namespace {

// Runs answer on the first file dialog that comes up, and answers any message box that follows
// with yes, noting that one was asked.
class DialogAnswerer {
public:
    // Polling starts with construction, so the object must exist before the blocking dialog call.
    // That call's own event loop then delivers the timeouts.
    explicit DialogAnswerer(std::function<void(QFileDialog&)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    bool AskedQuestion() const { return askedQuestion_; }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // Boxes are looked for first and among all top-level windows, so a question raised over
        // the file dialog is answered whichever of the two is the active modal widget.
        if (auto* box = VisibleMessageBox()) {
            askedQuestion_ = true;
            // A box without a Yes button is accepted instead, so that it does not hold up the
            // test.
            if (auto* yes = box->button(QMessageBox::Yes)) {
                yes->click();
            } else {
                box->accept();
            }
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !answered_) {
            // Set before the answer is queued: the dialog stays modal for further ticks, and each
            // of them would otherwise queue the answer again.
            answered_ = true;
            // Answered outside this timer's slot, so the timer can still see a question it raises.
            QTimer::singleShot(0, dialog, [this, dialog] { answer_(*dialog); });
        }
    }

    // The visibility check skips boxes that exist but are hidden.
    static QMessageBox* VisibleMessageBox() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible()) return box;
        }
        return nullptr;
    }

    std::function<void(QFileDialog&)> answer_;
    QTimer timer_;
    // Never cleared, so one object answers one file dialog and a further dialog needs a new
    // object.
    bool answered_ = false;
    bool askedQuestion_ = false;
};

}  // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void saveDialogTakesAnExistingFileWithoutAsking();
    void folderChooserMakesNoFolders();
    void openDialogShowsTheOfferedFileOrFolder();
    void fontDialogOffersTheColourAndCancelGivesNothing();
};

void QtDialogsTest::saveDialogTakesAnExistingFileWithoutAsking() {
    QTemporaryDir folder;
    const QString queue = folder.filePath(QStringLiteral("Queue.wjr"));
    QFile file(queue);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QtDialogs dialogs;
    // QFileDialog declares accept() protected, while it is public in QDialog. The cast gets
    // access, and as the function is virtual the file dialog's own version still runs, with its
    // checks on the chosen name.
    DialogAnswerer answerer([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    const auto chosen =
        dialogs.SaveFile(nullptr, QStringLiteral("Queue"), QStringLiteral("*.wjr (*.wjr)"),
                         QStringLiteral("wjr"), queue);
    QVERIFY(!answerer.AskedQuestion());
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, QDir::toNativeSeparators(queue));
}

void QtDialogsTest::folderChooserMakesNoFolders() {
    QTemporaryDir folder;
    // Starts as true so that the test fails if the dialog is never answered.
    bool newFolderOffered = true;
    QtDialogs dialogs;
    DialogAnswerer answerer([&](QFileDialog& dialog) {
        auto* button = dialog.findChild<QWidget*>(QStringLiteral("newFolderButton"));
        // isVisibleTo asks whether the button would show along with the dialog, so a button hidden
        // on purpose is told apart from one whose window is not on screen yet.
        newFolderOffered = button != nullptr && button->isVisibleTo(&dialog);
        static_cast<QDialog&>(dialog).accept();
    });
    const auto chosen =
        dialogs.ChooseFolder(nullptr, QStringLiteral(" Выбор папки "), folder.path());
    QVERIFY(!newFolderOffered);
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, QDir::toNativeSeparators(folder.path()));
}

void QtDialogsTest::openDialogShowsTheOfferedFileOrFolder() {
    QTemporaryDir folder;
    // Only the FileIndex folder is made. The three files named in the cases do not exist, so
    // filter and directory have to follow from the offered path alone.
    QVERIFY(QDir(folder.path()).mkpath("FileIndex"));
    const QString filter =
        QStringLiteral("*.xml (*.xml);;db.sqlite3 (db.sqlite3);;FileIndex (CURRENT);;*.* (*)");
    // What is handed to OpenFile, then the filter and the folder the dialog must show for it.
    struct Case {
        QString start, filter, directory;
    };
    const Case cases[] = {
        // The filter that shows the offered file is selected, so the file is seen.
        {folder.filePath("db.sqlite3"), "db.sqlite3 (db.sqlite3)", folder.path()},
        {folder.filePath("FileIndex/CURRENT"), "FileIndex (CURRENT)", folder.filePath("FileIndex")},
        {folder.filePath("HashIndex.xml"), "*.xml (*.xml)", folder.path()},
        // A folder is opened.
        {folder.filePath("FileIndex"), "*.xml (*.xml)", folder.filePath("FileIndex")},
    };
    QtDialogs dialogs;
    for (const Case& c : cases) {
        QString shownFilter, shownDirectory;
        DialogAnswerer answerer([&](QFileDialog& dialog) {
            shownFilter = dialog.selectedNameFilter();
            shownDirectory = dialog.directory().absolutePath();
            static_cast<QDialog&>(dialog).reject();
        });
        // Rejecting the dialog must give no value. The two strings were filled while this call
        // blocked, so they are compared after it.
        QVERIFY(!dialogs.OpenFile(nullptr, QString(), filter, QStringLiteral("xml"), c.start));
        QCOMPARE(shownFilter, c.filter);
        QCOMPARE(shownDirectory, c.directory);
    }
}

namespace {

// Runs answer on the font dialog once it runs modally.
void AnswerFontDialog(std::function<void(FontColorDialog&)> answer) {
    // The call returns at once and the answer comes later, inside the modal loop. Whatever the
    // answer captures by reference must therefore outlive the blocking call that follows.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* dialog = qobject_cast<FontColorDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // Stopped before answering, so that no later tick answers twice. Deletion is deferred
        // because this lambda, with the answer it holds, belongs to the timer that is just now
        // calling it.
        timer->stop();
        timer->deleteLater();
        answer(*dialog);
    });
    timer->start();
}

}  // namespace

void QtDialogsTest::fontDialogOffersTheColourAndCancelGivesNothing() {
    QtDialogs dialogs;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    const QColor offered(1, 2, 3);
    const QColor red(200, 0, 0);

    // The colour is changed before the cancel, to show that a change made in the dialog is dropped
    // with it.
    AnswerFontDialog([&](FontColorDialog& dialog) {
        dialog.SetColor(red);
        dialog.reject();
    });
    QVERIFY(!dialogs.ChooseFont(nullptr, {font, offered}).has_value());

    QColor shown;
    AnswerFontDialog([&](FontColorDialog& dialog) {
        shown = dialog.SelectedColor();
        QVERIFY(dialog.ColorButton()->isVisible());
        dialog.SetColor(red);
        dialog.accept();
    });
    // The colour offered and the colour picked differ, (1, 2, 3) against (200, 0, 0), so the
    // result cannot pass by handing the input back.
    const auto chosen = dialogs.ChooseFont(nullptr, {font, offered});
    QCOMPARE(shown, offered);
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->font.family(), font.family());
    QCOMPARE(chosen->font.pointSize(), 12);
    QCOMPARE(chosen->color, red);
}

// The test class is declared in a source file, so its generated moc code has to be included after
// it.
QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
