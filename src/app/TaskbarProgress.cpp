/*
 * Shows progress on the window's taskbar button through the Windows COM taskbar list, with empty
 * methods on other systems. The first Show creates the COM object and later calls reuse it. If
 * creation fails, the empty holder remains, so Show and Hide do nothing and no new attempt is
 * made.
 */
#include "app/TaskbarProgress.h"

#include <QWidget>

#ifdef _WIN32
#include <shobjidl.h>
#include <windows.h>
#endif

namespace vorlat {

#ifdef _WIN32

// Owns one COM reference and releases it with the holder.
struct TaskbarProgress::Shell {
    ITaskbarList3* list = nullptr;
    ~Shell() {
        if (list) list->Release();
    }
};

TaskbarProgress::TaskbarProgress(QWidget& window) : window_(window) {}

// Defined here because unique_ptr needs the complete Shell to delete it.
TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::Show(int permille) {
    if (!shell_) {
        // Made on first use: Qt has set up COM on this thread by then.
        shell_ = std::make_unique<Shell>();
        void* list = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ITaskbarList3, &list))) {
            shell_->list = static_cast<ITaskbarList3*>(list);
            // HrInit must succeed before other calls; clearing the pointer prevents a second
            // Release in the destructor.
            if (FAILED(shell_->list->HrInit())) {
                shell_->list->Release();
                shell_->list = nullptr;
            }
        }
    }
    if (!shell_->list) return;
    const auto window = reinterpret_cast<HWND>(window_.winId());
    shell_->list->SetProgressState(window, TBPF_NORMAL);
    // Out of 1000, so 250 fills a quarter.
    shell_->list->SetProgressValue(window, static_cast<ULONGLONG>(permille), 1000);
}

void TaskbarProgress::Hide() {
    if (!shell_ || !shell_->list) return;
    shell_->list->SetProgressState(reinterpret_cast<HWND>(window_.winId()), TBPF_NOPROGRESS);
}

#else

struct TaskbarProgress::Shell {};

TaskbarProgress::TaskbarProgress(QWidget& window) : window_(window) {}

TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::Show(int /*permille*/) {}

void TaskbarProgress::Hide() {}

#endif

}  // namespace vorlat
