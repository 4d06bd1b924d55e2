#pragma once

#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <vector>

namespace vorlat {

class TFormVorlat;

// Brackets a long command: disables its own button(s) while it runs; however the command ends
// (done, stopped or by an exception) the buttons come back enabled, the last status text and
// waiting log lines are put on screen, and the progress bar goes.
class LongOperationFrame {
public:
    LongOperationFrame(TFormVorlat& window, std::initializer_list<QWidget*> controls);
    ~LongOperationFrame();
    LongOperationFrame(const LongOperationFrame&) = delete;
    LongOperationFrame& operator=(const LongOperationFrame&) = delete;

private:
    TFormVorlat& window_;
    std::vector<QPointer<QWidget>> controls_;
};

}  // namespace vorlat
