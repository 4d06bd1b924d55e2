#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/FastUtf8.h"
#include "platform/LineCount.h"
#include "platform/PlatformError.h"
#include "platform/TextBlockReader.h"
#include "platform/TextLines.h"
#include "share/sources/HashIndexLine.h"
#include "share/sources/ShareSourceReaders.h"

namespace vorlat {
namespace {

// HashIndex.xml of the DC++ family, read as lines: first counted, and checked to be UTF-8
// throughout (one that is not anywhere gives no entry), then read for its entries. The steps of
// the progress texts are its lines.
class HashIndex final : public ShareSource {
public:
    explicit HashIndex(FilePath path) : path_(std::move(path)) {}

    std::uint64_t CountSteps() override {
        LineCounter lines;
        TextBlockReader reader(path_, TextBlockReader::Cut::AtCharacter);
        for (std::string_view block; reader.Next(block);) {
            if (!IsValidUtf8Fast(block)) {
                notUtf8_ = true;
                return 0;
            }
            lines.Feed(block);
            bytes_ += block.size();
        }
        return lines.Lines();
    }

    void ForEachEntry(const EntryVisitor& visit, const StepVisitor& noEntry) override {
        if (notUtf8_) return;
        // Buffers kept across the lines: a million entries need no allocation each.
        std::string decoded, tth1251;
        std::uint64_t read = 0;
        TextBlockReader reader(path_);
        for (std::string_view block; reader.Next(block);) {
            read += block.size();
            std::string_view line;
            for (LineCursor cursor(block); cursor.Next(line);) {
                std::string_view name, tth;
                if (!ParseShareEntryLine(line, name, tth)) {
                    noEntry();
                    continue;
                }
                // The file was checked to be UTF-8: a value that is not was written since.
                if (!IsValidUtf8Fast(name)) ThrowChanged();
                DecodeXmlReferences(name, decoded);
                // The TTH is kept in 1251, as every text the index gives.
                tth1251.resize(tth.size());
                const std::size_t length = ConvertUtf8ToCp1251(tth, tth1251.data());
                if (length == kNotUtf8) ThrowChanged();
                tth1251.resize(length);
                visit(decoded, tth1251);
            }
        }
        if (read != bytes_) ThrowChanged();
    }

private:
    [[noreturn]] void ThrowChanged() const {
        throw PlatformError("Read error in file \"" + path_.Text() +
                            "\". The file changed while it was read.");
    }

    FilePath path_;
    std::uint64_t bytes_ = 0;  // counted by the first pass
    bool notUtf8_ = false;
};

}  // namespace

std::unique_ptr<ShareSource> OpenHashIndex(const FilePath& index) {
    return std::make_unique<HashIndex>(index);
}

}  // namespace vorlat
