#pragma once

#include <QCoreApplication>
#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/CatalogLists.h"
#include "proxytest/ProxyFetcher.h"
#include "settings/FontText.h"
#include "settings/ProxyTestPages.h"
#include "share/ShareLists.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextBrowser;

namespace vorlat {

class Dialogs;
class Shell;
class GuiProgressSink;
class LogSink;
class LogView;
class LogViewSink;
class RadioGroup;
class ResultsPanel;
struct SettingsValues;
class TFormEdit;

// What a file dialog of the window offers: its title, filter (Qt's form), default extension
// without the dot, and the file name last chosen through it.
struct FileDialogSpec {
    QString title;
    QString filter;
    QString defaultExt;
    QString fileName;
};

// The colour dialog starts with the colour last confirmed in it, black at first.
struct ColorDialogState {
    QColor color = Qt::black;
};

// The main window: every control, the handlers of its commands and the state that lives as
// long as the window. Handlers are grouped by tab in the TFormVorlat_*.cpp files.
class TFormVorlat final : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormVorlat(Dialogs& dialogs,
                         QString exeFolder = QCoreApplication::applicationDirPath(),
                         QWidget* parent = nullptr);
    ~TFormVorlat() override;

    // Tabs.
    QTabWidget* PageControlAll = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QTabWidget* PageControlBibl = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QWidget* TabSheet11 = nullptr;

    // Download list.
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBoxLoadFromTTH = nullptr;
    QLineEdit* EditDirTTH = nullptr;
    QPushButton* ButtonGetDirTTH = nullptr;
    QGroupBox* GroupBoxExt = nullptr;
    QLineEdit* EditExt = nullptr;
    QGroupBox* GroupBoxNameFileZadan = nullptr;
    QLineEdit* EditNameFileZadan = nullptr;
    QPushButton* ButtonGetNameFileZadan = nullptr;
    QGroupBox* GroupBoxURL = nullptr;
    QLineEdit* EditURL = nullptr;
    QGroupBox* GroupBoxLoadFromCSV = nullptr;
    QLineEdit* EditDirCSV = nullptr;
    QPushButton* ButtonGetDirCSV = nullptr;
    QCheckBox* CBoxUtf8ToAnsi = nullptr;
    QCheckBox* CkBoxFilename = nullptr;
    QGroupBox* GroupBoxLog = nullptr;
    LogView* MemoLog = nullptr;
    QFrame* PanelControl = nullptr;
    QPushButton* ButtonStart = nullptr;
    QPushButton* ButtonStop = nullptr;
    QPushButton* ButtonExit = nullptr;

    // Queue and proxies.
    QGroupBox* GBoxFileNameWjr = nullptr;
    QLineEdit* EditFileNameWjr = nullptr;
    QPushButton* ButtonGetFileNameWjr = nullptr;
    QGroupBox* GBoxFileNameProxy = nullptr;
    QLineEdit* EditFileNameProxy = nullptr;
    QPushButton* ButtonGetFileNameProxy = nullptr;
    QGroupBox* GBoxLogInPr = nullptr;
    LogView* MemoLogInPr = nullptr;
    QFrame* PanelControlIn = nullptr;
    QPushButton* ButtonProxiIn = nullptr;
    QPushButton* ButtonProxyAll = nullptr;
    QPushButton* ButtonDownloadsAll = nullptr;
    QPushButton* ButtonStatPZ = nullptr;
    QPushButton* ButtonUniqueProxy = nullptr;
    QPushButton* ButtonGoodProxy = nullptr;
    QGroupBox* GBoxFindGoodProxy = nullptr;
    QPushButton* ButtonFindGoodProxy = nullptr;
    QPushButton* ButtonStopFP = nullptr;
    QCheckBox* CBoxTestMySite = nullptr;
    QCheckBox* CBoxTestGoogle = nullptr;
    QCheckBox* CBoxTestYandex = nullptr;
    QCheckBox* CBoxTestURL = nullptr;
    QLabel* LabelTestURL = nullptr;
    QLineEdit* EditTestURL = nullptr;
    QLabel* LabelKeyURL = nullptr;
    QLineEdit* EditKeyURL = nullptr;
    QLabel* LabelAtOnce = nullptr;
    QSpinBox* SpinEditAtOnce = nullptr;

    // Search.
    QGroupBox* GroupBoxPoisk = nullptr;
    QLineEdit* EditPoisk = nullptr;
    QPushButton* ButtonLG = nullptr;
    QPushButton* ButtonPR = nullptr;
    QPushButton* ButtonLgToPR = nullptr;
    QPushButton* ButtonTestFilesYes = nullptr;
    QPushButton* ButtonTestFilesNo = nullptr;
    QPushButton* ButtonPoiskInFind = nullptr;
    // The five result pages, the details and the popup menu of the results.
    ResultsPanel* Results = nullptr;

    // Search settings.
    QGroupBox* GBoxRootLG = nullptr;
    QListWidget* ListBoxRootLG = nullptr;
    QFrame* PanelRootLG = nullptr;
    QPushButton* ButtonClearRootLG = nullptr;
    QPushButton* ButtonDelRootLG = nullptr;
    QPushButton* ButtonAddRootLG = nullptr;
    QGroupBox* GroupBoxHashIndex = nullptr;
    QLineEdit* EditHashIndex = nullptr;
    QPushButton* ButtonGetHashIndex = nullptr;
    QGroupBox* GroupBoxViz = nullptr;
    QPushButton* ButtonFontListBoxFind = nullptr;
    QPushButton* ButtonColorListBoxFind = nullptr;
    QPushButton* ButtonFontMemoFulN = nullptr;
    QPushButton* ButtonColorMemoFulN = nullptr;
    QGroupBox* GroupBoxMirrorLG = nullptr;
    QComboBox* CBoxMirrorLG = nullptr;
    QPushButton* ButtonGetMirrorLG = nullptr;

    // Magnet links.
    QGroupBox* GroupBoxHelpMagnet = nullptr;
    QTextBrowser* RichEditHelpMagnet = nullptr;
    RadioGroup* RadioGroupNFInMagnet = nullptr;
    QGroupBox* GroupBoxDC = nullptr;
    QLineEdit* EditPathDC = nullptr;
    QPushButton* ButtonGetPathDC = nullptr;

    // Status bar: panel 0 the proxy test's counter, panel 1 the progress text.
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;

    // Dialog components.
    FileDialogSpec SaveDialogUrl;
    FileDialogSpec SaveDialogWrj;
    FileDialogSpec OpenDialogHashIndex;
    FileDialogSpec OpenDialogPathDC;
    ColorDialogState ColorDialog;
    QFont FontDialog;

    // The list editor, created after the window.
    TFormEdit* FormEdit = nullptr;
    void SetFormEdit(TFormEdit* form) { FormEdit = form; }

    // Set by either Stop button; cleared by the operations that honour it when they start.
    bool StopRequested = false;

    // The catalogue and the share, loaded by the first command that needs them.
    CatalogLists Lg;
    ShareLists Pr;

    // The executable's folder, in the file system's form: its name may hold what 1251 cannot,
    // and the settings files and work files must still be found there.
    const std::filesystem::path& ExeFolder() const { return exeFolder_; }
    Dialogs& DialogsSeam() { return dialogs_; }
    // Programs, documents and the clipboard; tests put a recording shell in place.
    Shell& ShellSeam() { return *shell_; }
    void SetShell(Shell& shell) { shell_ = &shell; }

    // The pages proxies are tested with and the time-outs of a fetch; tests use loopback.
    ProxyTestPages ProxyTestPageSettings;
    FetchTimeouts ProxyFetchTimeouts;

    // Log sinks of the two log memos.
    LogSink& MemoLogLog();
    LogSink& MemoLogInPrLog();

    // Runs a command: an exception it does not handle is shown in the error box, and the
    // waiting log lines and status text are put on screen afterwards.
    void RunHandler(const std::function<void()>& handler);
    // The last progress text and the waiting log lines, on screen now.
    void FlushOutput();

public slots:
    void FormCreate();
    void FormDestroy();

    void ButtonGetDirTTHClick();
    void ButtonGetNameFileZadanClick();
    void ButtonGetDirCSVClick();
    void ButtonStartClick();
    void ButtonStopClick();
    void ButtonExitClick();
    void ButtonGetFileNameWjrClick();
    void ButtonGetFileNameProxyClick();
    void ButtonProxiInClick();
    void ButtonProxyAllClick();
    void ButtonDownloadsAllClick();
    void ButtonStatPZClick();
    void ButtonUniqueProxyClick();
    void ButtonGoodProxyClick();
    void ButtonFindGoodProxyClick();
    void ButtonStopFPClick();
    void ButtonLGClick();
    void ButtonPRClick();
    void ButtonLgToPRClick();
    void ButtonTestFilesYesClick();
    void ButtonTestFilesNoClick();
    void ButtonPoiskInFindClick();
    void ListBoxFindClick();
    void ListBoxFindDblClick();
    void ButtonClearRootLGClick();
    void ButtonDelRootLGClick();
    void ButtonAddRootLGClick();
    void ButtonGetHashIndexClick();
    void ListBoxFSFontClick();
    void ListBoxFSBackgroundClick();
    void ButtonFontMemoFulNClick();
    void ButtonColorMemoFulNClick();
    void ButtonGetMirrorLGClick();
    void ButtonGetPathDCClick();
    void ListBoxFDOpenDocClick();
    void ListBoxFDLoadHttpClick();
    void ListBoxFDLoadHttpAllClick();
    void ListBoxFDLoadClick();
    void ListBoxFDelFromListClick();

public:
    // Operations of the search tab.
    void LoadCatalog();
    void LoadShareIndex();
    void FilterByLocalFiles(bool wish);
    // The rows of ListBoxRootLG, in order.
    std::vector<std::string> RootFolders() const;
    // The selected entry of CBoxMirrorLG, when one is.
    std::optional<std::string> SelectedMirror() const;
    // Download addresses into the details memo and onto the clipboard.
    void ShowAndCopyAddresses(const std::vector<std::string>& lines);

private:
    using Handler = void (TFormVorlat::*)();

    void BuildDownloadListTab();
    void BuildQueueTab();
    void BuildLibraryTab();
    void BuildSearchTab();
    void BuildSearchSettingsTab();
    void BuildMagnetTab();
    void BuildStatusBar();
    void BuildDialogComponents();
    void BindHandlers();
    template <class Sender, class Signal>
    void BindSignal(Sender* sender, Signal signal, Handler handler);

    // The folder chooser for a path edit, and a file dialog that keeps the name chosen last.
    void ChooseFolderInto(QLineEdit& edit);
    void ChooseFileInto(FileDialogSpec& dialog, bool save, QLineEdit& edit);

    SettingsValues ReadSettingsFromControls() const;
    void WriteSettingsToControls(const SettingsValues& values);
    // The search tab's commands that rebuild the rows, disabled while one runs.
    std::vector<QWidget*> SearchCommands() const;

    void LoadSettingsFile(const std::filesystem::path& path);
    void LoadRootList(const std::filesystem::path& path);
    void LoadMirrorList(const std::filesystem::path& path);

    Dialogs& dialogs_;
    std::filesystem::path exeFolder_;
    std::unique_ptr<Shell> desktopShell_;
    Shell* shell_;
    std::unique_ptr<LogViewSink> memoLogSink_;
    std::unique_ptr<LogViewSink> memoLogInPrSink_;
    std::unique_ptr<GuiProgressSink> progress_;
    bool destroyed_ = false;
};

}  // namespace vorlat
