#pragma once

#include <memory>

class QWidget;

namespace vorlat {

// The share done shown on the window's taskbar button too, as Windows programs do
// (ITaskbarList3); nothing elsewhere, or where the shell offers no taskbar list.
class TaskbarProgress {
public:
    explicit TaskbarProgress(QWidget& window);
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    void Show(int permille);
    void Hide();

private:
    struct Shell;
    QWidget& window_;
    std::unique_ptr<Shell> shell_;
};

}  // namespace vorlat
