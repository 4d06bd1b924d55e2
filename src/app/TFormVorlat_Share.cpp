// Share commands: share search, linking hits to the share, magnet links, opening and downloading
// files.
#include <QComboBox>
#include <QLineEdit>

#include "app/QtText.h"
#include "app/RadioGroup.h"
#include "app/ResultListModel.h"
#include "app/SearchBracket.h"
#include "app/TFormVorlat.h"
#include "platform/Shell.h"
#include "share/HandOff.h"
#include "share/ShareIndex.h"
#include "share/ShareLinking.h"
#include "share/ShareSearch.h"

namespace vorlat {

void TFormVorlat::LoadShareIndex() {
    vorlat::LoadShareIndex({FromQt(EditHashIndex->text()), FromQt(EditExt->text())}, Pr);
}

void TFormVorlat::ButtonPRClick() {
    SearchBracket bracket(*this);
    if (Pr.Empty()) LoadShareIndex();
    ResultRows rows = ResultLists->NewRows();
    SearchShare(Pr, FromQt(EditPoisk->text()), rows);
    ResultLists->Replace(std::move(rows));
}

void TFormVorlat::ButtonLgToPRClick() {
    SearchBracket bracket(*this);
    if (Pr.Empty()) LoadShareIndex();
    ResultRows rows = ResultLists->Rows();
    LinkToShare(Pr, RootFolders(), rows);
    ResultLists->RewriteInPlace(std::move(rows));
}

void TFormVorlat::ListBoxFindDblClick() {
    if (searchRunning_) return;
    ListBoxFindClick();
    const std::optional<std::size_t> hit = SelectedHit();
    if (!hit) return;
    // The catalogue extension of the first record with the hit's TTH.
    const auto extensionOfTth = [this](std::string_view tth) -> std::optional<std::string> {
        const auto found = Lg.LgTTHIndex.Find(Lg.LgTTHs, tth);
        if (found.empty()) return std::nullopt;
        return std::string(Lg.LgExts[found.front()]);
    };
    OpenLocalCopy(ResultLists->Rows(), *hit, RootFolders(), extensionOfTth, ExeFolder(),
                  ShellSeam(), MemoFulNLog());
}

void TFormVorlat::ListBoxFDOpenDocClick() {
    ListBoxFindDblClick();
}

std::optional<std::string> TFormVorlat::SelectedMirror() const {
    const int index = CBoxMirrorLG->currentIndex();
    if (index < 0 || index >= CBoxMirrorLG->count()) return std::nullopt;
    return FromQt(CBoxMirrorLG->itemText(index));
}

void TFormVorlat::ShowAndCopyAddresses(const std::vector<std::string>& lines) {
    LogSink& memo = MemoFulNLog();
    memo.Clear();
    for (const std::string& line : lines) memo.Add(line);
    ShellSeam().SetClipboardText(ClipboardText(lines));
}

void TFormVorlat::ListBoxFDLoadHttpClick() {
    if (searchRunning_) return;
    ListBoxFindClick();
    const std::optional<std::size_t> hit = SelectedHit();
    const std::optional<std::string> mirror = SelectedMirror();
    if (!hit || !mirror) return;
    ShowAndCopyAddresses(AddressLines(ResultLists->Rows(), hit, *mirror, false));
}

void TFormVorlat::ListBoxFDLoadHttpAllClick() {
    if (searchRunning_) return;
    ShowAndCopyAddresses(
        AddressLines(ResultLists->Rows(), SelectedHit(), SelectedMirror().value_or(""), true));
}

void TFormVorlat::ListBoxFDLoadClick() {
    if (searchRunning_) return;
    LogSink& memo = MemoFulNLog();
    memo.Clear();
    const std::optional<std::size_t> hit = SelectedHit();
    if (!hit) return;
    const int item = RadioGroupNFInMagnet->ItemIndex();
    const MagnetName option = item == 0   ? MagnetName::FileOnly
                              : item == 1 ? MagnetName::WithPath
                                          : MagnetName::AsIs;
    DownloadFromDc(ResultLists->Rows(), *hit, option, FromQt(EditPathDC->text()), ShellSeam(),
                   memo);
}

}  // namespace vorlat
