/*
 * Builds the tabbed result views, the details memo and the popup menu, and turns clicks and keys
 * into signals for the owner to handle. Row changes go through the shared model, which updates the
 * views; the selection in ListBoxFind decides which hit the details and deletion act on. The model
 * is created first, then the pages, then the menu, because each step uses widgets or objects of
 * the one before. BusyScope switches off commands for as long as it lives.
 */
#include "app/ResultsPanel.h"

#include <QAction>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "app/MemoLogSink.h"
#include "app/ResultListModel.h"
#include "app/WidgetAppearance.h"
#include "app/WidgetFactory.h"
#include "catalog/CatalogCommands.h"
#include "settings/Settings.h"

namespace vorlat {

using namespace ui;

namespace {

QListView* ResultView(QWidget* parent, const char* name, ResultListModel* model,
                      ResultColumn column) {
    auto* view = new QListView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setModelColumn(column);
    // Millions of rows: one row height for all, no per-row measuring.
    view->setUniformItemSizes(true);
    // The views are read-only; texts change through the model, not by typing into a row.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One selected row at most, which lets SelectedRowOf answer from the current index alone.
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

// A result page that holds only its view.
QListView* ResultPage(QTabWidget* tabs, const char* pageName, const QString& caption,
                      const char* viewName, ResultListModel* model, ResultColumn column) {
    QWidget* page = AddPage(tabs, pageName, caption);
    QListView* view = ResultView(page, viewName, model, column);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

}  // namespace

ResultsPanel::ResultsPanel(const RecordTexts& records, QWidget* parent) : QWidget(parent) {
    setObjectName("ResultsPanel");
    ResultLists = new ResultListModel(records, this);
    ResultLists->setObjectName("ResultLists");
    // BuildPages hands ResultLists to the views and creates ListBoxFind and MemoFulN, which the
    // menu, the log sink and the appearance calls below dereference.
    BuildPages();
    BuildPopupMenu();
    detailsLog_ = std::make_unique<MemoLogSink>(*MemoFulN);
    // Without a settings file only ListBoxFind takes the start font; the other four views
    // follow it once a font is set.
    listFont_ = ResultListsStartFont();
    ApplyAppearance(*ListBoxFind, listFont_, listColor_);
    memoFont_ = MemoFulNStartFont();
    ApplyAppearance(*MemoFulN, memoFont_, memoColor_);
}

// Defined here, where MemoLogSink is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ResultsPanel::~ResultsPanel() = default;

void ResultsPanel::BuildPages() {
    PageControlFind = new QTabWidget(this);
    PageControlFind->setObjectName("PageControlFind");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControlFind);

    TabSheet6 = AddPage(PageControlFind, "TabSheet6", "Авторы+Названия");
    Splitter1 = new QSplitter(Qt::Vertical, TabSheet6);
    Splitter1->setObjectName("Splitter1");
    // Neither the list nor the memo can be dragged down to nothing.
    Splitter1->setChildrenCollapsible(false);
    ListBoxFind = ResultView(Splitter1, "ListBoxFind", ResultLists, kColumnFind);
    GroupBox2 = Group(Splitter1, "GroupBox2", "  Информация ");
    MemoFulN = Memo(GroupBox2, "MemoFulN");
    MemoFulN->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(GroupBox2))->addWidget(MemoFulN);
    // This order puts the list at index 0 and the memo group at index 1, the indexes the stretch
    // factors below refer to.
    Splitter1->addWidget(ListBoxFind);
    Splitter1->addWidget(GroupBox2);
    // Height is shared out by these weights, so of 400 extra pixels the list gets about 300 and
    // the memo about 100.
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);
    {
        auto* page = new QVBoxLayout(TabSheet6);
        page->setContentsMargins(0, 0, 0, 0);
        page->addWidget(Splitter1);
    }

    ListBoxNameFiles = ResultPage(PageControlFind, "TabSheet7", "Файлы", "ListBoxNameFiles",
                                  ResultLists, kColumnNameFiles);
    ListBoxMD5 =
        ResultPage(PageControlFind, "TabSheet8", "MD5", "ListBoxMD5", ResultLists, kColumnMD5);
    ListBoxTTH =
        ResultPage(PageControlFind, "TabSheet9", "TTH", "ListBoxTTH", ResultLists, kColumnTTH);
    ListBoxSize =
        ResultPage(PageControlFind, "TabSheet10", "Size", "ListBoxSize", ResultLists, kColumnSize);
    PageControlFind->setCurrentWidget(TabSheet6);
}

void ResultsPanel::BuildPopupMenu() {
    PMenuListBoxF = new QMenu(this);
    PMenuListBoxF->setObjectName("PMenuListBoxF");
    // Creates one action, places it in the menu and on the list, and forwards its trigger to the
    // given signal, so a menu click and a key take the same path.
    auto add = [this](const char* name, const QString& caption, const QKeySequence& keys,
                      void (ResultsPanel::*request)()) {
        auto* action = new QAction(caption, PMenuListBoxF);
        action->setObjectName(name);
        action->setShortcut(keys);
        // Keys act only while the result list has the focus.
        action->setShortcutContext(Qt::WidgetShortcut);
        PMenuListBoxF->addAction(action);
        // A widget-context shortcut works in the widgets its action was added to; without this
        // line the keys would not reach the list.
        ListBoxFind->addAction(action);
        connect(action, &QAction::triggered, this, request);
        return action;
    };
    ListBoxFDOpenDoc = add("ListBoxFDOpenDoc", "Открыть файл", QKeySequence(Qt::Key_F3),
                           &ResultsPanel::OpenDocRequested);
    ListBoxFDLoadHttp =
        add("ListBoxFDLoadHttp", "Скачать с http://...", QKeySequence(Qt::CTRL | Qt::Key_Insert),
            &ResultsPanel::LoadHttpRequested);
    ListBoxFDLoadHttpAll =
        add("ListBoxFDLoadHttpAll", "Скачать всё с http://...",
            QKeySequence(Qt::SHIFT | Qt::Key_Insert), &ResultsPanel::LoadHttpAllRequested);
    ListBoxFDLoad = add("ListBoxFDLoad", "Скачать из DC-сети (Ins)", QKeySequence(Qt::Key_Insert),
                        &ResultsPanel::LoadDcRequested);
    ListBoxFDelFromList = add("ListBoxFDelFromList", "Удалить из списка (Del)",
                              QKeySequence(Qt::Key_Delete), &ResultsPanel::DeleteRequested);
    // An empty key sequence leaves this item and the next without a shortcut, reachable from the
    // menu only.
    ListBoxFSFont =
        add("ListBoxFSFont", "Выбрать шрифт", QKeySequence(), &ResultsPanel::FontRequested);
    ListBoxFSBackground = add("ListBoxFSBackground", "Выбрать фон", QKeySequence(),
                              &ResultsPanel::BackgroundRequested);

    // Makes the view emit customContextMenuRequested, which the handler below needs to open the
    // menu.
    ListBoxFind->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBoxFind, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // For a scroll area such as this view the position is in viewport coordinates, so it is
        // mapped from the viewport and not from the view's outer frame.
        PMenuListBoxF->popup(ListBoxFind->viewport()->mapToGlobal(at));
    });
    // A click, and a change of the current row by mouse or keyboard, choose a hit.
    connect(ListBoxFind, &QListView::clicked, this, &ResultsPanel::HitChosen);
    // This selection model was made by setModel in BuildPages; setting a model again would bring a
    // new one and leave this connection on the old. A mouse click on another row raises both
    // signals, so HitChosen can arrive twice and its handler must bear being repeated.
    connect(ListBoxFind->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ResultsPanel::HitChosen);
    // A double click is "Открыть файл": held off with it while the rows are rebuilt.
    connect(ListBoxFind, &QListView::doubleClicked, ListBoxFDOpenDoc, &QAction::trigger);
}

const ResultRows& ResultsPanel::Rows() const {
    // Refers to the model's own rows, not a copy, so what a caller reads through it changes with
    // each replacement or removal.
    return ResultLists->Rows();
}

ResultRows ResultsPanel::NewRows() const {
    return ResultLists->NewRows();
}

void ResultsPanel::ReplaceRows(ResultRows rows) {
    ResultLists->Replace(std::move(rows));
}

void ResultsPanel::RewriteRows(ResultRows rows) {
    ResultLists->RewriteInPlace(std::move(rows));
}

void ResultsPanel::ClearRows() {
    ResultLists->Clear();
}

std::optional<std::size_t> ResultsPanel::SelectedHit() const {
    return SelectedRowOf(*ListBoxFind);
}

std::optional<std::size_t> ResultsPanel::SelectedMd5Row() const {
    return SelectedRowOf(*ListBoxMD5);
}

std::optional<std::size_t> ResultsPanel::SelectedRowOf(const QListView& view) const {
    const QModelIndex current = view.currentIndex();
    // The current index can outlive its selection, as when a row is deselected but keeps the
    // focus; such a row does not count as chosen.
    if (!current.isValid() || !view.selectionModel()->isSelected(current)) return {};
    const auto row = static_cast<std::size_t>(current.row());
    if (row >= ResultLists->Rows().Size()) return {};
    return row;
}

void ResultsPanel::ShowDetails() {
    const std::optional<std::size_t> hit = SelectedHit();
    // With nothing selected the memo keeps what it showed before.
    if (!hit) return;
    // Each view gets an index in its own column of the same row. HitChosen is connected to
    // ListBoxFind alone, so moving these four does not call back here.
    for (QListView* view : {ListBoxNameFiles, ListBoxMD5, ListBoxTTH, ListBoxSize})
        view->setCurrentIndex(ResultLists->index(static_cast<int>(*hit), view->modelColumn()));
    detailsLog_->Clear();
    AddDetailLines(ResultLists->Rows(), *hit, *detailsLog_);
}

void ResultsPanel::DeleteSelected() {
    // Comes before the selection check, so the memo is emptied even when there is no hit to
    // delete.
    detailsLog_->Clear();
    const std::optional<std::size_t> hit = SelectedHit();
    if (!hit) return;
    // The view moves its current row off the removed one; that is no choice of the user's,
    // and the details stay empty.
    const QSignalBlocker quiet(ListBoxFind->selectionModel());
    ResultLists->RemoveRow(*hit);
}

void ResultsPanel::ShowLines(const std::vector<std::string>& lines) {
    detailsLog_->Clear();
    for (const std::string& line : lines) detailsLog_->Add(line);
}

void ResultsPanel::ShowLinesSelected(const std::vector<std::string>& lines) {
    ShowLines(lines);
    // Lines still waiting in the sink must reach the memo first, or selectAll would miss them.
    detailsLog_->Flush();
    MemoFulN->selectAll();
}

void ResultsPanel::RepaintDetails() {
    MemoFulN->repaint();
}

void ResultsPanel::SetResultListsAppearance(const FontSpec& font, ColorNumber background) {
    // Kept apart from the widgets, so the getters return the chosen values and not what a widget
    // made of them.
    listFont_ = font;
    listColor_ = background;
    for (QListView* view : {ListBoxFind, ListBoxNameFiles, ListBoxMD5, ListBoxTTH, ListBoxSize}) {
        ApplyAppearance(*view, font, background);
        view->repaint();
    }
}

void ResultsPanel::SetMemoFulNAppearance(const FontSpec& font, ColorNumber background) {
    memoFont_ = font;
    memoColor_ = background;
    ApplyAppearance(*MemoFulN, font, background);
    MemoFulN->repaint();
}

// Disables the given widgets and the five popup items that act on rows, remembering just those it
// switched off itself. The font and background items stay available.
ResultsPanel::BusyScope::BusyScope(ResultsPanel& panel, const std::vector<QWidget*>& commands) {
    for (QWidget* command : commands) {
        // Something already disabled is not recorded, so the destructor will not enable it. This
        // also makes nesting work: an inner scope finds the commands off, records none, and leaves
        // them to the outer one.
        if (!command->isEnabled()) continue;
        commands_.emplace_back(command);
        command->setEnabled(false);
    }
    for (QAction* item :
         {panel.ListBoxFDOpenDoc, panel.ListBoxFDLoadHttp, panel.ListBoxFDLoadHttpAll,
          panel.ListBoxFDLoad, panel.ListBoxFDelFromList}) {
        if (!item->isEnabled()) continue;
        items_.emplace_back(item);
        item->setEnabled(false);
    }
}

ResultsPanel::BusyScope::~BusyScope() {
    for (const QPointer<QWidget>& command : commands_) {
        // The QPointer turns null if the widget was destroyed while the command pumped messages,
        // so a vanished one is skipped.
        if (command) command->setEnabled(true);
    }
    for (const QPointer<QAction>& item : items_) {
        if (item) item->setEnabled(true);
    }
}

}  // namespace vorlat
