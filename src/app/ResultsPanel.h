#pragma once

#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/ResultRows.h"
#include "settings/FontText.h"

class QAction;
class QGroupBox;
class QListView;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;

namespace vorlat {

class MemoLogSink;
class ResultListModel;

// The result area of the search tab: the five pages with one view each over one model, the
// details memo below the first, and the popup menu of the first view. The window binds the
// panel's signals to its handlers, which gather what lives on other tabs.
class ResultsPanel final : public QWidget {
    Q_OBJECT
public:
    ResultsPanel(const RecordTexts& records, QWidget* parent = nullptr);
    ~ResultsPanel() override;

    // The rows the five views show.
    const ResultRows& Rows() const;
    // Rows to build a new result on; ReplaceRows puts it in place.
    ResultRows NewRows() const;
    // Replaces every row in one reset, as a search result arrives.
    void ReplaceRows(ResultRows rows);
    // Takes rows of the same number whose texts a command rewrote, keeping the selection.
    void RewriteRows(ResultRows rows);
    void ClearRows();

    // The selected row of ListBoxFind, when there is one below the row count.
    std::optional<std::size_t> SelectedHit() const;
    // The row selected on the MD5 page: the last hit chosen unless the user chose another there.
    std::optional<std::size_t> SelectedMd5Row() const;
    // The selected hit's details in the memo, and the other views on its row.
    void ShowDetails();
    // Removes the selected hit from all five views and empties the details.
    void DeleteSelected();
    // Replaces the details memo's lines.
    void ShowLines(const std::vector<std::string>& lines);
    // Replaces them and selects the memo's whole text, the text a copy to the clipboard takes.
    void ShowLinesSelected(const std::vector<std::string>& lines);
    MemoLogSink& DetailsLog() { return *detailsLog_; }
    // Repaints the details memo now; its font and colour commands do so even when cancelled.
    void RepaintDetails();

    // Appearance as the settings file keeps it: ListBoxFind's is shared by the five views.
    // The numbers are kept as chosen so they are written back unchanged.
    const FontSpec& ListBoxFindFont() const { return listFont_; }
    ColorNumber ListBoxFindColor() const { return listColor_; }
    const FontSpec& MemoFulNFont() const { return memoFont_; }
    ColorNumber MemoFulNColor() const { return memoColor_; }
    void SetResultListsAppearance(const FontSpec& font, ColorNumber background);
    void SetMemoFulNAppearance(const FontSpec& font, ColorNumber background);

    // Held while a command rebuilds the rows and pumps messages: its own buttons and the
    // commands on the rows are disabled, so the rows and their alignment hold under it.
    class BusyScope {
    public:
        BusyScope(ResultsPanel& panel, const std::vector<QWidget*>& commands);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        std::vector<QPointer<QWidget>> commands_;
        std::vector<QPointer<QAction>> items_;
    };

signals:
    // A click on a hit, or a move of the current row by mouse or keyboard.
    void HitChosen();
    // The items of the popup menu, by click or by their keys; a double click on a hit asks to
    // open it, unless the item is disabled.
    void OpenDocRequested();
    void LoadHttpRequested();
    void LoadHttpAllRequested();
    void LoadDcRequested();
    void DeleteRequested();
    void FontRequested();
    void BackgroundRequested();

private:
    void BuildPages();
    void BuildPopupMenu();
    std::optional<std::size_t> SelectedRowOf(const QListView& view) const;

    QTabWidget* PageControlFind = nullptr;
    QWidget* TabSheet6 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QListView* ListBoxFind = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QPlainTextEdit* MemoFulN = nullptr;
    QListView* ListBoxNameFiles = nullptr;
    QListView* ListBoxMD5 = nullptr;
    QListView* ListBoxTTH = nullptr;
    QListView* ListBoxSize = nullptr;
    // The rows shown by the five views.
    ResultListModel* ResultLists = nullptr;

    // Its shortcuts act while ListBoxFind has the focus.
    QMenu* PMenuListBoxF = nullptr;
    QAction* ListBoxFDOpenDoc = nullptr;
    QAction* ListBoxFDLoadHttp = nullptr;
    QAction* ListBoxFDLoadHttpAll = nullptr;
    QAction* ListBoxFDLoad = nullptr;
    QAction* ListBoxFDelFromList = nullptr;
    QAction* ListBoxFSFont = nullptr;
    QAction* ListBoxFSBackground = nullptr;

    std::unique_ptr<MemoLogSink> detailsLog_;
    FontSpec listFont_;
    ColorNumber listColor_ = kSystemColorWindow;
    FontSpec memoFont_;
    ColorNumber memoColor_ = kSystemColorWindow;
};

}  // namespace vorlat
