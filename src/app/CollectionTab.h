#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "collection/AuditResult.h"
#include "collection/CollectionAudit.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace vorlat {

class CoverageMap;
class Dialogs;
class LogView;
class LogViewSink;
class BufferedLogSink;
class TFormVorlat;

// The "Коллекция" tab: checks the library's root folders against the catalogue, draws the
// collection map and saves the report and the picture. It reads what lives on other tabs
// (the catalogue folder, the root folders, the hash folder) through the options source the
// window gives it, and runs the audit in the window's long-operation frame.
class CollectionTab final : public QWidget {
    Q_OBJECT
public:
    CollectionTab(TFormVorlat& window, Dialogs& dialogs,
                  std::function<AuditOptions()> optionsSource, QWidget* parent = nullptr);
    ~CollectionTab() override;

    // The command other long commands disable while they run, and the commands the audit
    // disables while it runs.
    QPushButton* AuditCommand() const { return ButtonAudit; }
    void SetOtherCommands(std::function<std::vector<QWidget*>()> commands) {
        otherCommands_ = std::move(commands);
    }

    bool CheckMd5() const;
    void SetCheckMd5(bool check);
    // The log memo's lines, flushed with the window's progress.
    BufferedLogSink& AuditLog();

    // The audit, as ButtonAudit runs it; public for the window's handler table.
    void ButtonAuditClick();
    void ButtonStopAuditClick();
    void ButtonSaveAuditReportClick();
    void ButtonSaveCoverageClick();

private:
    void ShowCellRecords(const CoverageCell& cell);

    TFormVorlat& window_;
    Dialogs& dialogs_;
    std::function<AuditOptions()> optionsSource_;
    std::function<std::vector<QWidget*>()> otherCommands_;
    AuditResult result_;

    QGroupBox* GroupBoxAudit = nullptr;
    QCheckBox* CkBoxAuditMd5 = nullptr;
    QPushButton* ButtonAudit = nullptr;
    QPushButton* ButtonStopAudit = nullptr;
    QPushButton* ButtonSaveAuditReport = nullptr;
    QPushButton* ButtonSaveCoverage = nullptr;
    QGroupBox* GroupBoxCoverage = nullptr;
    CoverageMap* Map = nullptr;
    QGroupBox* GroupBoxAuditLog = nullptr;
    LogView* MemoLogAudit = nullptr;
    std::unique_ptr<LogViewSink> logSink_;
    QString reportFile_;
    QString pictureFile_;
};

}  // namespace vorlat
