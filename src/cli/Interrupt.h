#pragma once

namespace vorlat::cli {

// Ctrl+C (SIGINT) asks the running command to stop, as the window's Stop button does; a second
// one ends the program at once.
void CatchInterrupt();
bool Interrupted();

}  // namespace vorlat::cli
