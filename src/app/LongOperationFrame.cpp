/*
 * Disables the given controls on construction; the destructor enables them again, flushes the
 * window's output and then ends the progress fraction.
 */
#include "app/LongOperationFrame.h"

#include "app/TFormVorlat.h"
#include "platform/Progress.h"

namespace vorlat {

LongOperationFrame::LongOperationFrame(TFormVorlat& window,
                                       std::initializer_list<QWidget*> controls)
    : window_(window) {
    for (QWidget* control : controls) {
        controls_.emplace_back(control);
        control->setEnabled(false);
    }
}

LongOperationFrame::~LongOperationFrame() {
    for (const QPointer<QWidget>& control : controls_) {
        // QPointer becomes null when its widget is deleted, so a control destroyed during the
        // command is skipped.
        if (control) control->setEnabled(true);
    }
    window_.FlushOutput();
    // Whatever the command showed of its total goes with it.
    EndFraction();
}

}  // namespace vorlat
