// The collection map: cells laid out in rows, their colours, tool tips and clicks, the two
// collections' areas, the legend and the saved picture.
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <initializer_list>
#include <utility>
#include <vector>

#include "GuiTestHelpers.h"
#include "app/CoverageMap.h"
#include "app/CoverageMapLayout.h"

using namespace vorlat;
using vorlat::test::U;

namespace {

// States that are not named keep the count a new cell has. A state named twice would keep the
// later count, as each pair assigns and does not add.
CoverageCell Cell(Collection collection, std::uint64_t folder,
                  std::initializer_list<std::pair<AuditState, std::uint32_t>> counts) {
    CoverageCell cell;
    cell.collection = collection;
    cell.folder = folder;
    for (const auto& [state, count] : counts) cell.counts[static_cast<std::size_t>(state)] = count;
    return cell;
}

// Indexes into SampleTable().cells, so the order here must match the order there. The enum is
// unscoped so that its names pass as the int indexes the map takes.
enum SampleCell { kAllHeld, kMostHeld, kNoneHeld, kDamaged, kMixed, kFiction };

// One cell of each kind, the last one of the fiction collection.
CoverageTable SampleTable() {
    using enum AuditState;
    CoverageTable table;
    table.cells = {
        Cell(Collection::Main, 0, {{Held, 10}}),
        Cell(Collection::Main, 1000, {{Held, 7}, {Missing, 3}}),
        Cell(Collection::Main, 2000, {{Missing, 5}}),
        Cell(Collection::Main, 1234000, {{Held, 982}, {Damaged, 1}, {Missing, 17}}),
        Cell(Collection::Main, 1235000,
             {{Held, 2}, {WrongSize, 1}, {Unreadable, 1}, {Unfinished, 1}, {NotInCatalogue, 2}}),
        Cell(Collection::Fiction, 0, {{Held, 3}, {Missing, 1}}),
    };
    return table;
}

// The same six cells in one collection. Folder 0 then occurs twice, which does no harm as the
// tests using this table go by index.
CoverageTable AllOf(Collection collection) {
    CoverageTable table = SampleTable();
    for (CoverageCell& cell : table.cells) cell.collection = collection;
    return table;
}

// The lower bound keeps black and dark pixels, whose channels may be equal too, from passing as
// the grey of an empty folder.
bool IsGrey(QRgb pixel) {
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) > 100;
}

// How far green stands above the stronger of the other two channels: 0 for any grey, 80 for (100,
// 180, 90), negative when red or blue leads.
int Greenness(QRgb pixel) {
    return qGreen(pixel) - std::max(qRed(pixel), qBlue(pixel));
}

bool IsRed(QRgb pixel) {
    return qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

// The widget only paints its legend, so the texts are read from a layout built with the map's own
// width and font. It takes the table as an argument and does not look at the one the map shows.
QStringList LegendTexts(const CoverageMap& map, const CoverageTable& table) {
    QStringList texts;
    const CoverageMapLayout layout(table, map.width(), map.fontMetrics());
    for (const auto& item : layout.Legend()) texts << item.text;
    return texts;
}

}  // namespace

// Each test, and each row of a data-driven one, gets a new map without a table from init().
class CoverageMapTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void beforeATableItAsksForAnAudit();
    void toolTipNamesTheFolderAndItsStates_data();
    void toolTipNamesTheFolderAndItsStates();
    void toolTipEventShowsAndHidesTheTip();
    void clickOnACellEmitsItAndElsewhereNothing();
    void colourFollowsTheShareHeldAndFaultsGetARedFrame();
    void collectionsGetAreasOfTheirOwnOnlyWhenBothArePresent();
    void rowsReflowWithTheWidth();
    void scrollAreaGivesItTheHeightItsWidthNeeds();
    void stoppedAuditShowsInTheLegend();
    void pictureIsSavedAsPng();
    void manyCellsMapToTheirOwnSquaresAndPaintsVisitOnlyExposedOnes();

private:
    std::unique_ptr<CoverageMap> map_;
};

void CoverageMapTest::init() {
    map_ = std::make_unique<CoverageMap>();
    // At this width the six sample cells fit in one row, which the tests of areas and of reflow
    // count on.
    map_->resize(240, 200);
    map_->show();
    QVERIFY(QTest::qWaitForWindowExposed(map_.get()));
}

void CoverageMapTest::cleanup() {
    map_.reset();
}

void CoverageMapTest::beforeATableItAsksForAnAudit() {
    QCOMPARE(map_->objectName(), QString("CoverageMap"));
    // The expected picture is painted here with the map's own palette and font, so the comparison
    // holds under whatever style the test runs with.
    QImage expected(map_->size(), QImage::Format_RGB32);
    expected.fill(map_->palette().color(QPalette::Base));
    {
        // The block ends the painter before the image is compared.
        QPainter painter(&expected);
        painter.setFont(map_->font());
        painter.setPen(map_->palette().color(QPalette::Text));
        painter.drawText(expected.rect(), Qt::AlignCenter, U("Нажмите «Сверить»"));
    }
    QCOMPARE(map_->Picture(), expected);
    // Without a table no point belongs to a cell, even near the corner where the first square
    // would be.
    QCOMPARE(map_->CellAt(QPoint(8, 8)), -1);

    map_->SetTable(SampleTable());
    QVERIFY(map_->Picture() != expected);
}

// Qt Test calls this first and then runs the test of the same name once for each row.
void CoverageMapTest::toolTipNamesTheFolderAndItsStates_data() {
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("text");
    QTest::newRow("all held") << int{kAllHeld} << U("0: 10 из 10");
    QTest::newRow("part held") << int{kMostHeld} << U("1000: 7 из 10, нет 3");
    QTest::newRow("none held") << int{kNoneHeld} << U("2000: 0 из 5, нет 5");
    // The total is the sum of the states: 982 + 1 + 17 = 1000.
    QTest::newRow("damaged") << int{kDamaged} << U("1234000: 982 из 1000, повреждён 1, нет 17");
    QTest::newRow("every other state, strays not among the records")
        << int{kMixed}
        << U("1235000: 2 из 5, неверный размер 1, не читается 1, не докачан 1, нет в каталоге 2");
    QTest::newRow("fiction") << int{kFiction} << U("0: 3 из 4, нет 1");
}

void CoverageMapTest::toolTipNamesTheFolderAndItsStates() {
    QFETCH(int, cell);
    QFETCH(QString, text);
    map_->SetTable(SampleTable());
    // QRect's corners are its own outermost pixels, so topLeft and bottomRight still belong to the
    // cell, and one pixel right of topRight is already the gap.
    const QRect square = map_->CellRect(cell);
    QCOMPARE(map_->ToolTipAt(square.center()), text);
    QCOMPARE(map_->ToolTipAt(square.topLeft()), text);
    QCOMPARE(map_->ToolTipAt(square.bottomRight()), text);
    QCOMPARE(map_->ToolTipAt(square.topRight() + QPoint(1, 0)), QString());  // the gap
}

void CoverageMapTest::toolTipEventShowsAndHidesTheTip() {
    map_->SetTable(SampleTable());
    // Sends the event straight to the widget, so the test needs neither a resting mouse nor the
    // tool tip delay.
    const auto help = [this](QPoint point) {
        QHelpEvent event(QEvent::ToolTip, point, map_->mapToGlobal(point));
        QApplication::sendEvent(map_.get(), &event);
    };
    help(map_->CellRect(kDamaged).center());
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), U("1234000: 982 из 1000, повреждён 1, нет 17"));
    // 40 pixels below the last row there is no cell, so the map has to take the tip away. Qt may
    // hide a tip with a delay, hence the waiting check.
    help(map_->CellRect(kFiction).bottomLeft() + QPoint(0, 40));
    QTRY_VERIFY(!QToolTip::isVisible());
}

void CoverageMapTest::clickOnACellEmitsItAndElsewhereNothing() {
    std::vector<CoverageCell> clicked;
    connect(map_.get(), &CoverageMap::CellClicked,
            [&clicked](const CoverageCell& cell) { clicked.push_back(cell); });
    // Not checked on its own: had it emitted, the size below would be 2.
    QTest::mouseClick(map_.get(), Qt::LeftButton, {}, QPoint(8, 8));  // no table yet
    map_->SetTable(SampleTable());

    QTest::mouseClick(map_.get(), Qt::LeftButton, {}, map_->CellRect(kFiction).center());
    QCOMPARE(clicked.size(), std::size_t{1});
    // Folder 0 exists in both collections, so only the collection and the count show that the
    // right cell was sent.
    QCOMPARE(clicked[0].collection, Collection::Fiction);
    QCOMPARE(clicked[0].folder, std::uint64_t{0});
    QCOMPARE(clicked[0].Count(AuditState::Missing), 1u);

    // kMixed is the last main cell, so there is empty space to its right as well as below it.
    const QRect last = map_->CellRect(kMixed);
    for (const QPoint elsewhere : {last.topRight() + QPoint(1, 0),    // the gap after a cell
                                   last.topRight() + QPoint(20, 0),   // after the last cell
                                   last.bottomLeft() + QPoint(0, 1),  // the gap below it
                                   QPoint(map_->width() / 2, map_->height() - 3)})
        QTest::mouseClick(map_.get(), Qt::LeftButton, {}, elsewhere);
    QTest::mouseClick(map_.get(), Qt::RightButton, {}, last.center());
    // Pressed on one cell, released on another: no click.
    QTest::mousePress(map_.get(), Qt::LeftButton, {}, map_->CellRect(kAllHeld).center());
    QTest::mouseRelease(map_.get(), Qt::LeftButton, {}, map_->CellRect(kMostHeld).center());
    // Still the one click from above, which covers the gaps, the right button and the drag
    // together.
    QCOMPARE(clicked.size(), std::size_t{1});
}

void CoverageMapTest::colourFollowsTheShareHeldAndFaultsGetARedFrame() {
    map_->SetTable(SampleTable());
    const QImage picture = map_->Picture();
    // The centre shows the fill and the corner pixel the frame, so the two can be judged apart.
    const auto centre = [&](int cell) { return picture.pixel(map_->CellRect(cell).center()); };
    const auto edge = [&](int cell) { return picture.pixel(map_->CellRect(cell).topLeft()); };

    QVERIFY(IsGrey(centre(kNoneHeld)));
    QVERIFY(Greenness(centre(kAllHeld)) > 60);
    // Shares of 7 in 10, 2 in 5 and 3 in 4: each must differ from both ends of the scale.
    for (int part : {kMostHeld, kMixed, kFiction}) {
        QVERIFY(!IsGrey(centre(part)));
        QVERIFY(centre(part) != centre(kAllHeld));
    }
    // 7 of 10 is greener than 2 of 5.
    QVERIFY(Greenness(centre(kMostHeld)) > Greenness(centre(kMixed)));

    for (int cell : {kAllHeld, kMostHeld, kNoneHeld, kDamaged, kMixed, kFiction}) {
        // kDamaged has one damaged file, and kMixed has one of the wrong size among its faults.
        // Missing files alone give no frame, as kMostHeld and kNoneHeld show.
        const bool flagged = cell == kDamaged || cell == kMixed;
        QCOMPARE(IsRed(edge(cell)), flagged);
        QVERIFY(!IsRed(centre(cell)));
    }
}

void CoverageMapTest::collectionsGetAreasOfTheirOwnOnlyWhenBothArePresent() {
    // One collection: the cells follow each other in one row, under no label.
    for (Collection only : {Collection::Main, Collection::Fiction}) {
        // The same cells under either collection must lie alike, so a lone fiction collection gets
        // no label either.
        map_->SetTable(AllOf(only));
        const QRect first = map_->CellRect(kAllHeld);
        QCOMPARE(map_->CellRect(kFiction).top(), first.top());
        // kMixed and kFiction are neighbours by index, so they stand one pitch apart when nothing
        // separates them.
        QCOMPARE(map_->CellRect(kFiction).left(),
                 map_->CellRect(kMixed).left() + CoverageMapLayout::kPitch);
    }
    // Taken while the map still shows a single collection; the next SetTable() moves the cells
    // down.
    const int unlabelledTop = map_->CellRect(kAllHeld).top();

    // Both: each area has its label above its rows; fiction starts a row of its own.
    map_->SetTable(SampleTable());
    const QRect main = map_->CellRect(kAllHeld);
    const QRect fiction = map_->CellRect(kFiction);
    QVERIFY(main.top() > unlabelledTop);
    QCOMPARE(fiction.left(), main.left());
    // At least a line of text lies between the last main row and the first fiction row, which is
    // the room for the label.
    QVERIFY(fiction.top() >= map_->CellRect(kMixed).bottom() + map_->fontMetrics().height());
    QCOMPARE(map_->CellAt(fiction.center()), int{kFiction});
}

void CoverageMapTest::rowsReflowWithTheWidth() {
    map_->SetTable(AllOf(Collection::Main));
    // Cells 0 and 3 share a row before the map is narrowed.
    QCOMPARE(map_->CellRect(3).top(), map_->CellRect(0).top());
    // Must be asked before the resize, while width() is still the wide one.
    const int wide = map_->heightForWidth(map_->width());

    // Room for three cells a row.
    const int narrow = 2 * CoverageMapLayout::kMargin + 3 * CoverageMapLayout::kPitch;
    map_->resize(narrow, map_->height());
    // With three columns, cell 3 starts the second row and cell 5 ends it, so six cells need two
    // rows instead of one.
    QCOMPARE(map_->CellRect(3).left(), map_->CellRect(0).left());
    QCOMPARE(map_->CellRect(3).top(), map_->CellRect(0).top() + CoverageMapLayout::kPitch);
    QCOMPARE(map_->CellAt(map_->CellRect(5).center()), 5);
    QVERIFY(map_->heightForWidth(narrow) > wide);
}

void CoverageMapTest::scrollAreaGivesItTheHeightItsWidthNeeds() {
    QScrollArea area;
    // Lets the scroll area size the map; without it the map would keep its own size and not follow
    // the viewport's width.
    area.setWidgetResizable(true);
    // The scroll area takes ownership in setWidget(), so the map is not deleted here.
    auto* map = new CoverageMap;
    area.setWidget(map);
    CoverageTable table;
    // Only the number of cells matters, so all 2000 are the same folder.
    table.cells.assign(2000, Cell(Collection::Main, 0, {{AuditState::Held, 1}}));
    map->SetTable(table);
    area.resize(300, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The scroll bar narrows the viewport when it appears, so the widths are waited for before the
    // height is judged.
    QTRY_COMPARE(map->width(), area.viewport()->width());
    QCOMPARE(map->height(), map->heightForWidth(map->width()));
    // The last square lies inside the map, so scrolling can reach it.
    QVERIFY(map->CellRect(1999).bottom() < map->height());
}

void CoverageMapTest::stoppedAuditShowsInTheLegend() {
    CoverageTable table = SampleTable();
    const QStringList legend = {U("нет файлов"), U("часть"), U("все"),
                                U("повреждён или неверный размер")};
    // The order counts too: the grey end of the scale, the part, the full end and then the red
    // frame.
    QCOMPARE(LegendTexts(*map_, table), legend);
    map_->SetTable(table);
    const QImage running = map_->Picture();

    // The only change between the two pictures, so any difference comes from this flag.
    table.stopped = true;
    QCOMPARE(LegendTexts(*map_, table), legend + QStringList{U("остановлено")});
    map_->SetTable(table);
    const QImage stopped = map_->Picture();
    QVERIFY(stopped != running);
    // Only the legend changed: the squares are where and as they were.
    const QRect cell = map_->CellRect(kDamaged);
    // Compares the pixels of the same rectangle in both pictures, so it would fail if the longer
    // legend had moved the squares or altered them.
    QCOMPARE(stopped.copy(cell), running.copy(cell));
}

void CoverageMapTest::pictureIsSavedAsPng() {
    map_->SetTable(SampleTable());
    // Removes itself and the saved picture when the test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath("map.png");
    QVERIFY(map_->SavePng(path));
    QImage saved;
    QVERIFY(saved.load(path));
    QCOMPARE(saved.size(), map_->size());
    const QPoint cell = map_->CellRect(kAllHeld).center();
    // PNG loses nothing, so the pixel must be equal and not merely close.
    QCOMPARE(saved.pixel(cell), map_->Picture().pixel(cell));
    // A folder that does not exist makes the save return false, and SavePng() does not create it.
    QVERIFY(!map_->SavePng(folder.filePath("no-such-folder/map.png")));
}

void CoverageMapTest::manyCellsMapToTheirOwnSquaresAndPaintsVisitOnlyExposedOnes() {
    // The real library's size: about 4,000 main folders and 2,000 fiction ones.
    CoverageTable table;
    // Main folders run from 0 to 3,999,000 and fiction starts again at 0: i = 4000 gives 4000 %
    // 4000 * 1000 = 0.
    for (std::uint64_t i = 0; i < 6000; ++i)
        table.cells.push_back(Cell(i < 4000 ? Collection::Main : Collection::Fiction,
                                   i % 4000 * 1000, {{AuditState::Held, 1}}));
    // The layout is used without a widget, so nothing is painted and the width is exactly 700.
    const CoverageMapLayout layout(table, 700, map_->fontMetrics());
    QVERIFY(layout.Columns() > 40);
    // Every index survives the way to its square and back, across the border between the
    // collections as well.
    for (int i = 0; i < 6000; ++i) QCOMPARE(layout.CellAt(layout.CellRect(i).center()), i);

    const QRect fictionStart = layout.CellRect(4000);
    // A strip along the top, a patch inside the main area, a patch from 40 pixels above the first
    // fiction square to 10 pixels into it, and one outside the map, which must visit nothing.
    for (const QRect& exposed :
         {QRect(0, 0, 700, 20), QRect(100, 300, 45, 30),
          QRect(fictionStart.topLeft() - QPoint(0, 40), QSize(30, 50)), QRect(-5, -5, 3, 3)}) {
        std::vector<int> visited;
        layout.ForEachCellIn(exposed, [&](int index, const QRect& square) {
            QCOMPARE(square, layout.CellRect(index));
            visited.push_back(index);
        });
        // The plain search through all squares gives the right answer to compare with. It runs in
        // rising order, so the visit must go in index order too and name no cell twice.
        std::vector<int> intersecting;
        for (int i = 0; i < 6000; ++i)
            if (layout.CellRect(i).intersects(exposed)) intersecting.push_back(i);
        QCOMPARE(visited, intersecting);
        // As the two lists are equal, this also limits the visit to fewer than 200 of the 6000
        // cells.
        QVERIFY(intersecting.size() < 200);
    }
}

QTEST_MAIN(CoverageMapTest)
#include "CoverageMapTest.moc"
