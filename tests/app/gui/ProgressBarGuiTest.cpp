/*
 * Runs a dump import and a catalogue load through the window's buttons and checks how the progress
 * bar appears, fills and goes away. A recorder replaces the current progress sink, hands the
 * progress calls on to the window's sink and notes what the bar shows after them; destroying it
 * puts the earlier sink back. Each test gets a fresh window from init, which takes the window's
 * sink before any recorder is installed. The last test uses no recorder and calls the progress
 * functions directly, to check the percentage, the update interval and the time estimate.
 */
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GuiTestHelpers.h"
#include "WindowFixture.h"
#include "platform/Progress.h"

using namespace vorlat;
using vorlat::test::CatalogueWindowFixture;
using vorlat::test::Control;
using vorlat::test::Row;

namespace {

// What the window showed, seen after every progress call of a command: the status texts it
// was given and each change of the bar. The calls go on to the window's own sink.
class ShownProgress final : public ProgressSink {
public:
    struct BarState {
        bool visible;
        int value;
        QString text;
        // The text is part of the comparison, so a changed time estimate at an unchanged value
        // counts as a new state.
        bool operator==(const BarState&) const = default;
    };

    // forward null: a run without the window's sink, so without the bar.
    ShownProgress(ProgressSink* forward, const QProgressBar& bar)
        : forward_(forward), bar_(bar), before_(CurrentProgressSink()) {
        // before_ was read in the initializer list, ahead of this call, so it holds the sink being
        // replaced and not the recorder. Look then stores the bar as it was before any work, the
        // first entry the checks rely on.
        SetProgressSink(this);
        Look();
    }
    ~ShownProgress() override { SetProgressSink(before_); }

    void Show(std::string_view text) override {
        texts.emplace_back(text);
        if (forward_) forward_->Show(text);
        // Goes through the recorder's own Pump, so each status text also runs the onPump hook and
        // takes a look at the bar.
        Pump();
    }
    void ShowCounter(std::string_view text) override {
        if (forward_) forward_->ShowCounter(text);
    }
    void Pump() override {
        if (forward_) forward_->Pump();
        // The hook runs before Look, so a change it makes to the bar is already in the state
        // recorded here.
        if (onPump) onPump();
        Look();
    }
    // Beep and Pause are dropped even when there is a sink to forward to, so a run neither sounds
    // nor waits in them.
    void Beep() override {}
    void Pause(int) override {}
    void ShowFraction(std::uint64_t done, std::uint64_t total) override {
        if (forward_) forward_->ShowFraction(done, total);
        Look();
    }
    void EndFraction() override {
        if (forward_) forward_->EndFraction();
        Look();
    }

    std::vector<std::string> texts;
    std::vector<BarState> bar;  // every change of what the bar showed
    std::function<void()> onPump;

private:
    void Look() {
        const BarState now{bar_.isVisible(), bar_.value(), bar_.text()};
        // Equal neighbours are merged: looks at 0%, 0%, 5% leave two entries. The empty test comes
        // first because back() needs an element.
        if (bar.empty() || !(bar.back() == now)) bar.push_back(now);
    }

    ProgressSink* forward_;
    const QProgressBar& bar_;
    ProgressSink* before_;
};

// A non-fiction dump of a few megabytes, so the import reports its progress several times.
std::string GeneratedDump(int records) {
    // Rows below give their values in this column order. With records at 0 the result is this
    // statement and a stray ";\n".
    std::string dump =
        "CREATE TABLE `updated` (`ID` int, `Title` varchar(2000), `Author` varchar(1000), "
        "`Year` varchar(14), `Pages` varchar(100), `Identifier` varchar(300), `Filesize` "
        "bigint, `Extension` varchar(50), `MD5` char(32), `Visible` char(3));\n";
    for (int i = 0; i < records; ++i) {
        // A new INSERT starts every 1000 rows, so 30000 records make 30 statements. Row 0 has
        // nothing to close; row 1000 first ends the previous statement with ";\n".
        if (i % 1000 == 0)
            dump += i == 0 ? "INSERT INTO `updated` VALUES " : ";\nINSERT INTO `updated` VALUES ";
        else
            dump += ",";
        // 32 hex digits and the terminating null. Padding i + 1 with zeros gives each row its own
        // value: i = 9 ends in 0A.
        char md5[33];
        std::snprintf(md5, sizeof md5, "%032X", i + 1);
        dump += "(" + std::to_string(i + 1) + ",'A title long enough to fill the dump " +
                std::string(80, 'x') + "','Author " + std::to_string(i) +
                "','1999','300','','2000','pdf','" + md5 + "','')";
    }
    return dump + ";\n";
}

}  // namespace

class ProgressBarGuiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importShowsTheBarRisingToTheEndBesideTheSameTexts();
    void catalogueLoadShowsTheBarRisingToTheEnd();
    void stoppedImportLeavesNoBar();
    void timeLeftShowsOnceTheWorkHasRunTwoSeconds();

private:
    QProgressBar& Bar() const { return *Control<QProgressBar>(window_, "ProgressBar"); }
    // Runs the import with the progress seen through a recorder, the window's sink behind it
    // when withBar.
    std::unique_ptr<ShownProgress> Import(bool withBar);
    void VerifyRoseToTheEndAndWent(const std::vector<ShownProgress::BarState>& bar) const;

    std::unique_ptr<CatalogueWindowFixture> fixture_;
    // Both raw pointers are set again by init for each test; after cleanup they must not be used.
    TFormVorlat* window_ = nullptr;
    ProgressSink* windowSink_ = nullptr;
};

void ProgressBarGuiTest::init() {
    fixture_ = std::make_unique<CatalogueWindowFixture>();
    std::vector<Row> rows(20000);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].id = std::to_string(i + 1);
    window_ = &fixture_->OpenOn(rows);
    // isVisible() is true only while the parents are shown too, so without this the recorder would
    // never see the bar as visible.
    window_->show();
    windowSink_ = CurrentProgressSink();
    fixture_->data.Write("dump/libgen.sql", GeneratedDump(30000));
    Control<QLineEdit>(window_, "EditDumpFile")->setText(fixture_->Path("dump/libgen.sql"));
}

void ProgressBarGuiTest::cleanup() {
    fixture_.reset();
}

std::unique_ptr<ShownProgress> ProgressBarGuiTest::Import(bool withBar) {
    // The recorder must be in place before the click, since the click returns only after its
    // handlers have run. It stays the current sink until the caller drops the returned pointer.
    auto shown = std::make_unique<ShownProgress>(withBar ? windowSink_ : nullptr, Bar());
    Control<QPushButton>(window_, "ButtonImportDump")->click();
    return shown;
}

void ProgressBarGuiTest::VerifyRoseToTheEndAndWent(
    const std::vector<ShownProgress::BarState>& bar) const {
    QVERIFY(bar.size() >= 3);  // hidden, shown at least once, hidden again
    QVERIFY(!bar.front().visible);
    QVERIFY(!bar.back().visible);
    // Starts below 0 so that a first visible value of 0 passes. For hidden, 0, 40, 100, hidden the
    // loop checks the middle three and last ends at 100. Equal values are allowed, as the text
    // alone may have changed.
    int last = -1;
    for (std::size_t i = 1; i + 1 < bar.size(); ++i) {
        QVERIFY2(bar[i].visible, "the bar went in the middle of the work");
        QVERIFY2(bar[i].value >= last, qPrintable(QString("fell to %1").arg(bar[i].value)));
        last = bar[i].value;
    }
    QCOMPARE(last, Bar().maximum());
    // The last entry is the hidden bar, so the one before it is the last state the user saw.
    QCOMPARE(bar[bar.size() - 2].text, QString("100%"));
}

void ProgressBarGuiTest::importShowsTheBarRisingToTheEndBesideTheSameTexts() {
    // The texts are copied out and the temporary recorder dies at the end of this statement, which
    // restores the window's sink before the second import.
    std::vector<std::string> textsWithoutBar = Import(false)->texts;
    QVERIFY(fixture_->dialogs.errors.isEmpty());
    QVERIFY(textsWithoutBar.size() >= 3);

    const std::unique_ptr<ShownProgress> shown = Import(true);

    QVERIFY(fixture_->dialogs.errors.isEmpty());
    QCOMPARE(shown->texts, textsWithoutBar);
    // Only the second run forwarded its texts, so the label must hold the last one of that run.
    QCOMPARE(Control<QLabel>(window_, "StatusPanel1")->text().toStdString(), shown->texts.back());
    VerifyRoseToTheEndAndWent(shown->bar);
}

void ProgressBarGuiTest::catalogueLoadShowsTheBarRisingToTheEnd() {
    ShownProgress shown(windowSink_, Bar());
    Control<QLineEdit>(window_, "EditPoisk")->setText("Title");
    Control<QPushButton>(window_, "ButtonLG")->click();

    QVERIFY(fixture_->dialogs.errors.isEmpty());
    VerifyRoseToTheEndAndWent(shown.bar);
    // isHidden() asks about the bar itself, whereas isVisible() would also be false if just a
    // parent were hidden.
    QVERIFY(Bar().isHidden());
}

void ProgressBarGuiTest::stoppedImportLeavesNoBar() {
    ShownProgress shown(windowSink_, Bar());
    // Stop pressed as soon as the bar has shown.
    shown.onPump = [&] {
        if (Bar().isVisible()) Control<QPushButton>(window_, "ButtonStop")->click();
    };
    Control<QPushButton>(window_, "ButtonImportDump")->click();

    // Guards against an empty success: if the bar had never shown, Stop would not have been
    // clicked and the checks below would still pass. A stopped run need not reach 100%, so the
    // rising check is not used.
    QVERIFY(std::any_of(shown.bar.begin(), shown.bar.end(),
                        [](const auto& state) { return state.visible; }));
    QVERIFY(Bar().isHidden());
    QVERIFY(!shown.bar.back().visible);
}

void ProgressBarGuiTest::timeLeftShowsOnceTheWorkHasRunTwoSeconds() {
    ShowFraction(0, 100);
    QCOMPARE(Bar().text(), QString("0%"));
    ShowFraction(25, 100);
    QCOMPARE(Bar().text(), QString("0%"));  // not again within 100 ms
    // Passes both the 100 ms update interval and the two seconds after which an estimate appears.
    // At 50 of 100 about 2.1 s remain; the prefix "0:0" accepts anything under ten seconds, which
    // leaves room for a slow machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    ShowFraction(50, 100);
    // 2.1 s for the first half: about as long again for the rest.
    QVERIFY2(Bar().text().startsWith(QString::fromUtf8("50%  осталось 0:0")),
             qPrintable(Bar().text()));
    ShowFraction(100, 100);  // the end shows at once
    QCOMPARE(Bar().text(), QString("100%"));
    // Falling from 100 to 10 is what marks the new phase here; the exact match on "10%" proves
    // that no time left is carried over from the earlier one.
    ShowFraction(10, 100);  // a new phase: its own timing, no estimate yet
    QCOMPARE(Bar().text(), QString("10%"));
    EndFraction();
    QVERIFY(Bar().isHidden());
}

// The test class is declared in this source file, so its moc output has to be included here, after
// the declaration.
QTEST_MAIN(ProgressBarGuiTest)
#include "ProgressBarGuiTest.moc"
