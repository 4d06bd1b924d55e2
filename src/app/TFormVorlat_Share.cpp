// Share commands: share search, linking hits to the share, magnet links, opening and downloading
// files.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/MemoLogSink.h"
#include "app/QtText.h"
#include "app/RadioGroup.h"
#include "app/ResultListModel.h"
#include "app/ResultsPanel.h"
#include "app/TFormVorlat.h"
#include "platform/Shell.h"
#include "share/HandOff.h"
#include "share/ShareIndex.h"
#include "share/ShareLinking.h"
#include "share/ShareSearch.h"

namespace vorlat {

void TFormVorlat::LoadShareIndex() {
    // The path and the extensions are taken from the edits at the time of loading. The vorlat::
    // prefix reaches the free function, which this member would otherwise hide.
    vorlat::LoadShareIndex({FromQt(EditHashIndex->text()), FromQt(EditExt->text())}, Pr);
}

void TFormVorlat::ButtonPRClick() {
    ResultsPanel::BusyScope busy(*Results, SearchCommands());
    // Loading is skipped while Pr has content, so a new path in the edit does not count for this
    // click.
    if (Pr.Empty()) LoadShareIndex();
    ResultRows rows = Results->ResultLists->NewRows();
    SearchShare(Pr, FromQt(EditPoisk->text()), rows);
    // The rows are replaced only after the search has ended; an error in the load or the search
    // leaves the old result on screen.
    Results->ResultLists->Replace(std::move(rows));
}

void TFormVorlat::ButtonLgToPRClick() {
    ResultsPanel::BusyScope busy(*Results, SearchCommands());
    if (Pr.Empty()) LoadShareIndex();
    // Works on a copy, so the list keeps its rows if linking throws. RewriteInPlace puts the
    // linked rows back, where a search would use Replace.
    ResultRows rows = Results->ResultLists->Rows();
    LinkToShare(Pr, RootFolders(), rows);
    Results->ResultLists->RewriteInPlace(std::move(rows));
}

void TFormVorlat::ListBoxFindDblClick() {
    Results->ShowDetails();
    const std::optional<std::size_t> hit = Results->SelectedHit();
    // The details have been refreshed by now; without a selected hit there is nothing to open.
    if (!hit) return;
    // The catalogue extension of the first record with the hit's TTH.
    const auto extensionOfTth = [this](std::string_view tth) -> std::optional<std::string> {
        // When several records match, the first one found supplies the extension; when none does,
        // nullopt tells OpenLocalCopy that there is no extension to offer.
        const auto found = Lg.LgTTHIndex.Find(Lg.LgTTHs, tth);
        if (found.empty()) return std::nullopt;
        return std::string(Lg.LgExts[found.front()]);
    };
    OpenLocalCopy(Results->ResultLists->Rows(), *hit, RootFolders(), extensionOfTth, ExeFolder(),
                  ShellSeam(), Results->DetailsLog());
}

void TFormVorlat::ListBoxFDOpenDocClick() {
    ListBoxFindDblClick();
}

std::optional<std::string> TFormVorlat::SelectedMirror() const {
    const int index = CBoxMirrorLG->currentIndex();
    // Covers the index of -1 that the box reports when nothing is selected, as well as an empty
    // box.
    if (index < 0 || index >= CBoxMirrorLG->count()) return std::nullopt;
    return FromQt(CBoxMirrorLG->itemText(index));
}

void TFormVorlat::ShowAndCopyAddresses(const std::vector<std::string>& lines) {
    Results->ShowLines(lines);
    ShellSeam().SetClipboardText(ClipboardText(lines));
}

void TFormVorlat::ListBoxFDLoadHttpClick() {
    Results->ShowDetails();
    const std::optional<std::size_t> hit = Results->SelectedHit();
    const std::optional<std::string> mirror = SelectedMirror();
    // Both values are required for one address; otherwise nothing is shown or copied.
    if (!hit || !mirror) return;
    ShowAndCopyAddresses(AddressLines(Results->ResultLists->Rows(), hit, *mirror, false));
}

void TFormVorlat::ListBoxFDLoadHttpAllClick() {
    // The selected hit is passed even when there is none, and a missing mirror becomes an empty
    // string, so this command does not stop early as ListBoxFDLoadHttpClick does.
    ShowAndCopyAddresses(AddressLines(Results->ResultLists->Rows(), Results->SelectedHit(),
                                      SelectedMirror().value_or(""), true));
}

void TFormVorlat::ListBoxFDLoadClick() {
    LogSink& memo = Results->DetailsLog();
    // The log is emptied first, so old messages vanish even if no hit is selected.
    memo.Clear();
    const std::optional<std::size_t> hit = Results->SelectedHit();
    if (!hit) return;
    const int item = RadioGroupNFInMagnet->ItemIndex();
    // The third choice is also the fallback: an index of 2 and an index of -1 both give AsIs.
    const MagnetName option = item == 0   ? MagnetName::FileOnly
                              : item == 1 ? MagnetName::WithPath
                                          : MagnetName::AsIs;
    DownloadFromDc(Results->ResultLists->Rows(), *hit, option, FromQt(EditPathDC->text()),
                   ShellSeam(), memo);
}

}  // namespace vorlat
