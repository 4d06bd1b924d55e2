/*
 * Passes the arguments, as UTF-8, to RunCli and returns its exit code.
 */
#include "cli/CliProgram.h"
#include "cli/ConsoleText.h"

int main(int argc, char** argv) {
    return vorlat::cli::RunCli(vorlat::cli::Utf8Arguments(argc, argv));
}
