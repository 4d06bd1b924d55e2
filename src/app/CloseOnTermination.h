#pragma once

class QWidget;

namespace vorlat {

// Closes the window, as its close button would, when the process is asked to end (SIGTERM,
// SIGINT, SIGHUP: a logout, Ctrl+C in a terminal, `kill`), so the settings are written as at
// any other close. Does nothing on Windows, where ending a program closes its windows.
void CloseOnTermination(QWidget& window);

}  // namespace vorlat
