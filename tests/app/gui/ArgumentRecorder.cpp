// A stand-in program for the tests of starting programs: writes each argument it gets on a
// line of its own to the file named by its own path + ".args", through a temporary file, so
// that the file appears whole.
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    const std::string target = std::string(argv[0]) + ".args";
    const std::string temp = target + ".tmp";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return 1;
    for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    return ec ? 1 : 0;
}
