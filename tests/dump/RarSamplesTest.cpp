// libarchive's own RAR4 and RAR5 samples (tests/dump/fetch-libarchive-samples.sh) stream through
// the program's archive reader with every entry's bytes as bsdtar unpacks them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "dump/DumpEntries.h"
#include "platform/Files.h"

using namespace vorlat;

namespace {

// Gathers an archive's contents in memory: BeginEntry picks the string for a name, and the Data
// calls that follow append to it piece by piece.
class CollectingConsumer final : public DumpEntryConsumer {
public:
    std::map<std::string, std::string> entries;
    void BeginEntry(DumpEntryKind, std::string_view name) override {
        // Indexing creates the string at once, so an entry without any Data still appears, as an
        // empty file. Map elements never move, so the pointer survives later insertions.
        current_ = &entries[std::string(name)];
    }
    void Data(std::string_view bytes) override { current_->append(bytes); }
    void EndEntry() override {}
    void Progress(std::uint64_t, std::uint64_t) override {}

private:
    // Null until the first BeginEntry, which must therefore come before any Data.
    std::string* current_ = nullptr;
};

}  // namespace

TEST(RarSamples, EveryEntryStreamsAsBsdtarUnpacksIt) {
    const char* folder = std::getenv("VORLAT_LIBARCHIVE_SAMPLES");
    if (!folder ||
        !FileExists(FilePath(std::string(folder) + "/test_read_format_rar5_compressed.rar")))
        GTEST_SKIP() << "no libarchive samples (VORLAT_LIBARCHIVE_SAMPLES)";
    namespace fs = std::filesystem;
    for (const char* sample : {"test_read_format_rar.rar", "test_read_format_rar_compress_best.rar",
                               "test_read_format_rar5_compressed.rar",
                               "test_read_format_rar5_multiple_files_solid.rar"}) {
        SCOPED_TRACE(sample);
        const fs::path archive = fs::path(folder) / sample;
        CollectingConsumer consumer;
        ReadEveryArchiveEntry(FilePath::FromNative(archive), consumer);

        std::map<std::string, std::string> unpacked;
        // The expected files of "x.rar" lie beside it in the folder "x.rar.d".
        const fs::path root = archive.string() + ".d";
        // symlink_status does not follow links, so links are left out, as are directories.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (fs::is_regular_file(fs::symlink_status(entry.path())))
                unpacked[fs::relative(entry.path(), root).generic_string()] =
                    ReadFileBytes(FilePath::FromNative(entry.path()));
        // Two empty maps would compare equal, so an empty folder must fail here.
        ASSERT_FALSE(unpacked.empty());
        EXPECT_EQ(consumer.entries, unpacked);
    }
}
