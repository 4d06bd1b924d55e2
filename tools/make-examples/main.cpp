// vorlat_examples EXAMPLES_FOLDER [--settings EXE_FOLDER]
// Writes the example data, and with --settings the program's settings files pointing at it
// unless that folder has a settings file already.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

#include "MakeExamples.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--settings") == 0)) {
        std::fprintf(stderr, "usage: %s EXAMPLES_FOLDER [--settings EXE_FOLDER]\n", argv[0]);
        return 2;
    }
    try {
        const auto examples = std::filesystem::absolute(vorlat::PathFromUtf8(argv[1]));
        vorlat::MakeExamples(examples);
        std::printf("examples written to %s\n", argv[1]);
        if (argc == 4 && vorlat::WriteExampleSettings(vorlat::PathFromUtf8(argv[3]), examples)) {
            std::printf("settings pointing at them written to %s\n", argv[3]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
