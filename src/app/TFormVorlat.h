#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/CatalogLists.h"
#include "platform/FilePath.h"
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
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextBrowser;

namespace vorlat {

class CollectionTab;
class Dialogs;
class Shell;
class GuiProgressSink;
class LogSink;
class LogView;
class LogViewSink;
class RadioGroup;
class ResultsPanel;
class TaskbarProgress;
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

// The main window: its controls, the handlers of its commands and the state that lives as long
// as the window. Each tab's layout and handlers are in its own TFormVorlat_*Tab.cpp file.
class TFormVorlat final : public QMainWindow {
    Q_OBJECT
public:
    // The settings files are read from settingsFolder (the work folder when empty) and written
    // to the work folder.
    explicit TFormVorlat(Dialogs& dialogs,
                         QString workFolder = QCoreApplication::applicationDirPath(),
                         QString settingsFolder = {}, QWidget* parent = nullptr);
    ~TFormVorlat() override;

    // Set by either Stop button; cleared by the operations that honour it when they start.
    bool StopRequested = false;

    // The catalogue, loaded by the first command that needs it.
    CatalogLists& Catalog() { return catalog_; }

    // Where the settings files and work files are kept; its name may hold what 1251 cannot.
    const FilePath& WorkFolder() const { return workFolder_; }
    // Programs, documents and the clipboard; tests put a recording shell in place.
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

    // The rows of ListBoxRootLG, in order.
    std::vector<std::string> RootFolders() const;

    // Writes the settings files; the destructor calls it if nobody did before.
    void FormDestroy();

private:
    using Handler = void (TFormVorlat::*)();

    template <class Sender, class Signal>
    void BindSignal(Sender* sender, Signal signal, Handler handler) {
        connect(sender, signal, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    }
    void BindButtons(std::initializer_list<std::pair<QPushButton*, Handler>> buttons);

    // Tabs.
    QTabWidget* PageControlAll = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QTabWidget* PageControlBibl = nullptr;
    QWidget* TabSheet4 = nullptr;

    // Layout and handlers of the download list tab.
    void BuildDownloadListTab();
    void ButtonGetDirTTHClick();
    void ButtonGetNameFileZadanClick();
    void ButtonGetDirCSVClick();
    void ButtonGetDumpFileClick();
    void ButtonImportDumpClick();
    void ButtonStartClick();
    void ButtonStopClick();
    void ButtonExitClick();
    QLineEdit* EditDirTTH = nullptr;
    QLineEdit* EditExt = nullptr;
    QLineEdit* EditNameFileZadan = nullptr;
    QPushButton* ButtonGetNameFileZadan = nullptr;
    QLineEdit* EditURL = nullptr;
    QLineEdit* EditDirCSV = nullptr;
    QCheckBox* CBoxUtf8ToAnsi = nullptr;
    QCheckBox* CkBoxFilename = nullptr;
    QLineEdit* EditDumpFile = nullptr;
    QPushButton* ButtonImportDump = nullptr;
    QCheckBox* CkBoxAria2 = nullptr;
    LogView* MemoLog = nullptr;
    QPushButton* ButtonStart = nullptr;
    QPushButton* ButtonStop = nullptr;
    QPushButton* ButtonExit = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBoxLoadFromTTH = nullptr;
    QPushButton* ButtonGetDirTTH = nullptr;
    QGroupBox* GroupBoxExt = nullptr;
    QGroupBox* GroupBoxNameFileZadan = nullptr;
    QGroupBox* GroupBoxURL = nullptr;
    QGroupBox* GroupBoxLoadFromCSV = nullptr;
    QPushButton* ButtonGetDirCSV = nullptr;
    QGroupBox* GroupBoxDump = nullptr;
    QPushButton* ButtonGetDumpFile = nullptr;
    QGroupBox* GroupBoxLog = nullptr;
    QFrame* PanelControl = nullptr;

    // Layout and handlers of the queue tab and its proxy test.
    void BuildQueueTab();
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
    QLineEdit* EditFileNameWjr = nullptr;
    QPushButton* ButtonGetFileNameWjr = nullptr;
    QLineEdit* EditFileNameProxy = nullptr;
    QPushButton* ButtonGetFileNameProxy = nullptr;
    LogView* MemoLogInPr = nullptr;
    QPushButton* ButtonProxiIn = nullptr;
    QPushButton* ButtonUniqueProxy = nullptr;
    QPushButton* ButtonGoodProxy = nullptr;
    QPushButton* ButtonFindGoodProxy = nullptr;
    QPushButton* ButtonStopFP = nullptr;
    QCheckBox* CBoxTestGoogle = nullptr;
    QCheckBox* CBoxTestYandex = nullptr;
    QLineEdit* EditTestURL = nullptr;
    QLineEdit* EditKeyURL = nullptr;
    QGroupBox* GBoxFileNameWjr = nullptr;
    QGroupBox* GBoxFileNameProxy = nullptr;
    QGroupBox* GBoxLogInPr = nullptr;
    QFrame* PanelControlIn = nullptr;
    QPushButton* ButtonProxyAll = nullptr;
    QPushButton* ButtonDownloadsAll = nullptr;
    QPushButton* ButtonStatPZ = nullptr;
    QGroupBox* GBoxFindGoodProxy = nullptr;
    QCheckBox* CBoxTestMySite = nullptr;
    QCheckBox* CBoxTestURL = nullptr;
    QLabel* LabelTestURL = nullptr;
    QLabel* LabelKeyURL = nullptr;
    QLabel* LabelAtOnce = nullptr;
    QSpinBox* SpinEditAtOnce = nullptr;

    // The library tab holds the search tab and the search settings tab.
    void BuildLibraryTab();

    // Layout and handlers of the search tab.
    void BuildSearchTab();
    void ButtonLGClick();
    void ButtonPRClick();
    void ButtonLgToPRClick();
    void ButtonTestFilesYesClick();
    void ButtonTestFilesNoClick();
    void ButtonPoiskInFindClick();
    void ListBoxFindClick();
    void ListBoxFindDblClick();
    void ListBoxFDOpenDocClick();
    void ListBoxFDLoadHttpClick();
    void ListBoxFDLoadHttpAllClick();
    void ListBoxFDLoadClick();
    void ListBoxFDelFromListClick();
    void LoadCatalog();
    void LoadShareIndex();
    void FilterByLocalFiles(bool wish);
    // The search tab's commands that rebuild the rows, and the import that replaces the
    // catalogue, disabled while one runs.
    std::vector<QWidget*> SearchCommands() const;
    // The selected entry of CBoxMirrorLG, when one is.
    std::optional<std::string> SelectedMirror() const;
    // Download addresses into the details memo and onto the clipboard.
    void ShowAndCopyAddresses(const std::vector<std::string>& lines);
    QLineEdit* EditPoisk = nullptr;
    QPushButton* ButtonLG = nullptr;
    QPushButton* ButtonPR = nullptr;
    QPushButton* ButtonLgToPR = nullptr;
    QPushButton* ButtonTestFilesYes = nullptr;
    QPushButton* ButtonTestFilesNo = nullptr;
    QPushButton* ButtonPoiskInFind = nullptr;
    // The five result pages, the details and the popup menu of the results.
    ResultsPanel* Results = nullptr;
    QGroupBox* GroupBoxPoisk = nullptr;

    // Layout and handlers of the search settings tab.
    void BuildSearchSettingsTab();
    void ButtonClearRootLGClick();
    void ButtonDelRootLGClick();
    void ButtonAddRootLGClick();
    void ButtonGetHashIndexClick();
    void ListBoxFSFontClick();
    void ListBoxFSBackgroundClick();
    void ButtonFontMemoFulNClick();
    void ButtonColorMemoFulNClick();
    void ButtonGetMirrorLGClick();
    // The font dialog on a font of the settings, with its text colour; empty when cancelled.
    std::optional<FontSpec> ChooseFontFor(const FontSpec& current);
    QListWidget* ListBoxRootLG = nullptr;
    QPushButton* ButtonClearRootLG = nullptr;
    QPushButton* ButtonDelRootLG = nullptr;
    QPushButton* ButtonAddRootLG = nullptr;
    QLineEdit* EditHashIndex = nullptr;
    QPushButton* ButtonFontListBoxFind = nullptr;
    QPushButton* ButtonColorListBoxFind = nullptr;
    QPushButton* ButtonFontMemoFulN = nullptr;
    QPushButton* ButtonColorMemoFulN = nullptr;
    QComboBox* CBoxMirrorLG = nullptr;
    QPushButton* ButtonGetMirrorLG = nullptr;
    QWidget* TabSheet5 = nullptr;
    QGroupBox* GBoxRootLG = nullptr;
    QFrame* PanelRootLG = nullptr;
    QGroupBox* GroupBoxHashIndex = nullptr;
    QPushButton* ButtonGetHashIndex = nullptr;
    QGroupBox* GroupBoxViz = nullptr;
    QGroupBox* GroupBoxMirrorLG = nullptr;

    // The collection audit, a tab of its own.
    void BuildCollectionTab();
    CollectionTab* TabSheet12 = nullptr;

    // Layout and handlers of the magnet tab.
    void BuildMagnetTab();
    void ButtonGetPathDCClick();
    QTextBrowser* RichEditHelpMagnet = nullptr;
    RadioGroup* RadioGroupNFInMagnet = nullptr;
    QLineEdit* EditPathDC = nullptr;
    QWidget* TabSheet11 = nullptr;
    QGroupBox* GroupBoxHelpMagnet = nullptr;
    QGroupBox* GroupBoxDC = nullptr;
    QPushButton* ButtonGetPathDC = nullptr;

    // Reading the settings files as the window is created, writing them as it goes.
    void FormCreate();
    // The ten edits the settings file keeps, each with its value there, in the file's order.
    struct SettingsEdit {
        QLineEdit* edit;
        std::string SettingsValues::*value;
    };
    std::array<SettingsEdit, 10> SettingsEdits() const;
    SettingsValues ReadSettingsFromControls() const;
    void WriteSettingsToControls(const SettingsValues& values);
    void LoadSettingsFile(const FilePath& path);
    void LoadRootList(const FilePath& path);
    void LoadMirrorList(const FilePath& path);

    void BuildStatusBar();
    // Panel 0 the proxy test's counter, panel 1 the progress text.
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    // The share done of a long operation with a known total, and the time left.
    QProgressBar* ProgressBar = nullptr;
    void BuildDialogComponents();
    // Paths dropped on the edits that hold them, folders on the root list, dumps on the first tab.
    void AcceptFileDrops();

    // The list editor, a dialog of the window's own.
    TFormEdit* FormEdit = nullptr;

    // The folder chooser, starting at start when that folder exists; the chooser for a path
    // edit; and a file dialog that keeps the name chosen last.
    std::optional<QString> ChooseFolder(const QString& prompt, const QString& start);
    void ChooseFolderInto(QLineEdit& edit);
    void ChooseFileInto(FileDialogSpec& dialog, bool save, QLineEdit& edit);
    Shell& ShellSeam() { return *shell_; }

    // Dialog components.
    FileDialogSpec SaveDialogUrl;
    FileDialogSpec SaveDialogWrj;
    FileDialogSpec OpenDialogDump;
    FileDialogSpec OpenDialogHashIndex;
    FileDialogSpec OpenDialogPathDC;
    ColorDialogState ColorDialog;
    QFont FontDialog;

    // The catalogue and the share, each loaded by the first command that needs it.
    CatalogLists catalog_;
    ShareLists share_;

    Dialogs& dialogs_;
    FilePath workFolder_;
    FilePath settingsFolder_;  // where the settings files are read at start
    std::unique_ptr<Shell> desktopShell_;
    Shell* shell_;
    std::unique_ptr<LogViewSink> memoLogSink_;
    std::unique_ptr<LogViewSink> memoLogInPrSink_;
    std::unique_ptr<TaskbarProgress> taskbar_;  // before progress_, which uses it
    std::unique_ptr<GuiProgressSink> progress_;
    bool destroyed_ = false;
};

}  // namespace vorlat
