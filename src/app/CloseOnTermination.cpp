/*
 * Turns a termination signal into an ordinary close of the window: the handler sends a byte
 * through a socket pair, and the event loop picks it up at the other end.
 */
#include "app/CloseOnTermination.h"

#include <QWidget>

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#endif

namespace vorlat {

#ifndef _WIN32
namespace {

// A signal handler may only write to a descriptor; the notifier reads it on the GUI thread.
int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

void CloseOnTermination(QWidget& window) {
    // A later call reuses the pair. If none can be made, the signals keep the handling they had.
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
        window.close();
    });
    // Installed last, when the pair and its reader are ready for a signal.
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}
#else
void CloseOnTermination(QWidget&) {}
#endif

}  // namespace vorlat
