// Share commands: share search, linking hits to the share, magnet links, opening and downloading
// files.
#include <QLineEdit>

#include "app/QtText.h"
#include "app/ResultListModel.h"
#include "app/SearchBracket.h"
#include "app/TFormVorlat.h"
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

void TFormVorlat::ListBoxFindDblClick() {}

void TFormVorlat::ListBoxFDOpenDocClick() {}

void TFormVorlat::ListBoxFDLoadHttpClick() {}

void TFormVorlat::ListBoxFDLoadHttpAllClick() {}

void TFormVorlat::ListBoxFDLoadClick() {}

}  // namespace vorlat
