/*
 * Lets the user audit the collection folders against the catalogue and look at the outcome. An
 * audit fills result_, and the map, the two saves and the list of a clicked cell's records all
 * work from that one result until the next audit. Button and cell clicks go through the window's
 * RunHandler. The log shows either the audit's lines or the records of the last clicked cell.
 */
#include "app/CollectionTab.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/CoverageMap.h"
#include "app/Dialogs.h"
#include "app/LogView.h"
#include "app/LongOperationFrame.h"
#include "app/MemoLogSink.h"
#include "app/QtText.h"
#include "app/TFormVorlat.h"
#include "app/WidgetFactory.h"
#include "collection/AuditOutputs.h"
#include "platform/PlatformError.h"

namespace vorlat {

using namespace ui;

CollectionTab::CollectionTab(TFormVorlat& window, Dialogs& dialogs,
                             std::function<AuditOptions()> optionsSource, QWidget* parent)
    : QWidget(parent),
      window_(window),
      dialogs_(dialogs),
      optionsSource_(std::move(optionsSource)) {
    auto* column = new QVBoxLayout(this);

    GroupBoxAudit = Group(this, "GroupBoxAudit",
                          " Сверка корневых папок с каталогом (папка *.CSV и корневые папки из "
                          "настроек) ");
    CkBoxAuditMd5 =
        Check(GroupBoxAudit, "CkBoxAuditMd5", "проверять MD5 содержимого файлов", false);
    ButtonAudit = Button(GroupBoxAudit, "ButtonAudit", "Сверить");
    ButtonStopAudit = Button(GroupBoxAudit, "ButtonStopAudit", "Stop");
    ButtonSaveAuditReport = Button(GroupBoxAudit, "ButtonSaveAuditReport", "Сохранить отчёт...");
    ButtonSaveCoverage = Button(GroupBoxAudit, "ButtonSaveCoverage", "Сохранить картинку...");
    // There is nothing to save until an audit has ended.
    ButtonSaveAuditReport->setEnabled(false);
    ButtonSaveCoverage->setEnabled(false);
    {
        auto* row = new QHBoxLayout(GroupBoxAudit);
        row->addWidget(CkBoxAuditMd5);
        for (QPushButton* button :
             {ButtonAudit, ButtonStopAudit, ButtonSaveAuditReport, ButtonSaveCoverage})
            row->addWidget(button);
        row->addStretch(1);
    }
    column->addWidget(GroupBoxAudit);

    GroupBoxCoverage = Group(this, "GroupBoxCoverage",
                             " Карта коллекции: одна клетка - одна папка из 1000 записей ");
    // Made without a parent, because setWidget below hands it to the scroll area, which then owns
    // it.
    Map = new CoverageMap;
    auto* scroll = new QScrollArea(GroupBoxCoverage);
    scroll->setObjectName("ScrollBoxCoverage");
    scroll->setWidgetResizable(true);
    scroll->setWidget(Map);
    (new QVBoxLayout(GroupBoxCoverage))->addWidget(scroll);
    // Stretch 2 against the log's 1 gives the map the larger part of the spare height.
    column->addWidget(GroupBoxCoverage, 2);

    GroupBoxAuditLog = Group(this, "GroupBoxAuditLog", "Log");
    MemoLogAudit = LogIn(GroupBoxAuditLog, "MemoLogAudit");
    logSink_ = std::make_unique<LogViewSink>(*MemoLogAudit);
    column->addWidget(GroupBoxAuditLog, 1);

    // Wraps each handler in RunHandler, so an exception such as the one from a failed picture save
    // reaches the window's code before Qt's signal delivery.
    const auto bind = [this](QPushButton* button, void (CollectionTab::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { window_.RunHandler([this, handler] { (this->*handler)(); }); });
    };
    bind(ButtonAudit, &CollectionTab::ButtonAuditClick);
    bind(ButtonStopAudit, &CollectionTab::ButtonStopAuditClick);
    bind(ButtonSaveAuditReport, &CollectionTab::ButtonSaveAuditReportClick);
    bind(ButtonSaveCoverage, &CollectionTab::ButtonSaveCoverageClick);
    // The cell is copied into the inner function, so it does not depend on the signal's argument.
    connect(Map, &CoverageMap::CellClicked, this, [this](const CoverageCell& cell) {
        window_.RunHandler([this, cell] { ShowCellRecords(cell); });
    });
}

CollectionTab::~CollectionTab() = default;

bool CollectionTab::CheckMd5() const {
    return CkBoxAuditMd5->isChecked();
}

void CollectionTab::SetCheckMd5(bool check) {
    CkBoxAuditMd5->setChecked(check);
}

BufferedLogSink& CollectionTab::AuditLog() {
    return *logSink_;
}

void CollectionTab::ButtonAuditClick() {
    // The source of the other commands may be unset; then only this tab's own buttons are held
    // back.
    std::vector<QWidget*> others = otherCommands_ ? otherCommands_() : std::vector<QWidget*>();
    // Declared first and so destroyed last, after the results are shown and the other commands are
    // enabled again.
    LongOperationFrame frame(window_, {ButtonAudit});
    ButtonSaveAuditReport->setEnabled(false);
    ButtonSaveCoverage->setEnabled(false);
    // The download list, the dump import and the search commands wait for the audit.
    std::vector<QPointer<QWidget>> disabled;
    // Only commands that are enabled now are noted, so one that was already disabled stays so
    // after the audit.
    for (QWidget* command : others)
        if (command->isEnabled()) {
            command->setEnabled(false);
            disabled.emplace_back(command);
        }
    // Runs on a return and on an exception alike. A command deleted in the meantime has left a
    // null QPointer and is skipped. The list is declared before this guard, so it still exists
    // when the guard runs.
    struct Reenable {
        std::vector<QPointer<QWidget>>& widgets;
        ~Reenable() {
            for (const QPointer<QWidget>& widget : widgets)
                if (widget) widget->setEnabled(true);
        }
    } reenable{disabled};

    AuditOptions options = optionsSource_();
    // The check box on this tab decides, whatever the options source put there.
    options.checkMd5 = CkBoxAuditMd5->isChecked();
    // Whatever way the audit ends, the map shows what it found and the saves can begin.
    struct ShowResult {
        CollectionTab& tab;
        ~ShowResult() {
            // When no catalogue was found the map keeps the table it had.
            if (tab.result_.catalogueFound) tab.Map->SetTable(tab.result_.map);
            tab.ButtonSaveAuditReport->setEnabled(tab.result_.ended);
            tab.ButtonSaveCoverage->setEnabled(tab.result_.ended);
        }
    } show{*this};
    RunCollectionAudit(options, result_, {*logSink_, window_.StopRequested});
}

void CollectionTab::ButtonStopAuditClick() {
    // Only raises the flag that RunCollectionAudit was given and returns at once; the audit itself
    // ends in ButtonAuditClick.
    window_.StopRequested = true;
}

void CollectionTab::ButtonSaveAuditReportClick() {
    const auto chosen = dialogs_.SaveFile(this, QString(), "*.csv (*.csv)", "csv", reportFile_);
    if (!chosen) return;
    // Remembered before writing, so the next dialog offers this name even if the write fails.
    reportFile_ = *chosen;
    WriteAuditReport(result_, FilePath::FromNative(chosen->toStdU16String()));
}

void CollectionTab::ButtonSaveCoverageClick() {
    const auto chosen = dialogs_.SaveFile(this, QString(), "*.png (*.png)", "png", pictureFile_);
    if (!chosen) return;
    pictureFile_ = *chosen;
    // SavePng reports failure by its result, which is turned into an exception here so that the
    // user's choice does not fail silently.
    if (!Map->SavePng(*chosen))
        throw PlatformError("Cannot create file \"" + FromQt(*chosen) + "\".");
}

void CollectionTab::ShowCellRecords(const CoverageCell& cell) {
    // The records replace what the log held, including the lines of the audit.
    logSink_->Clear();
    AddCellRecords(result_, cell, *logSink_);
    logSink_->Flush();
}

}  // namespace vorlat
