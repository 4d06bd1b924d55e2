/*
 * Raises the window's searchRunning_ flag for the lifetime of a scope, with a LongOperationFrame
 * over the search buttons.
 */
#include "app/SearchBracket.h"

#include <QPushButton>

namespace vorlat {

SearchBracket::SearchBracket(TFormVorlat& window)
    : window_(window),
      frame_(window, {window.ButtonLG, window.ButtonPR, window.ButtonLgToPR,
                      window.ButtonTestFilesYes, window.ButtonTestFilesNo}) {
    window_.searchRunning_ = true;
}

SearchBracket::~SearchBracket() {
    // Members are destroyed after this body, so the flag drops before frame_ ends.
    window_.searchRunning_ = false;
}

}  // namespace vorlat
