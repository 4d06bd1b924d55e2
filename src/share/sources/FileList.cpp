#include <cctype>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/FilePath.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "share/sources/ClientShareFolders.h"
#include "share/sources/ExpatParser.h"
#include "share/sources/FileListBytes.h"
#include "share/sources/FileListEntries.h"
#include "share/sources/ShareSourceReaders.h"

namespace vorlat {
namespace {

constexpr std::string_view kRootElement = "FileListing";
constexpr std::string_view kClientSettings = "DCPlusPlus.xml";
// The window is kept alive this often while a list is read.
constexpr std::size_t kPumpEvery = 4096;

// A name a file list may give a file or a folder: one part of a path, never a way out of it.
bool IsValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // "C:" and "C:name" are a drive's.
    return !(name.size() >= 2 && name[1] == ':' &&
             std::isalpha(static_cast<unsigned char>(name[0])));
}

// The entries of a file list, gathered by Expat's callbacks: each file in its folder, with its
// TTH. A name that is not valid, or a path too long for any file system, leaves out its entry
// (a folder with all under it), counted.
class ListReading {
public:
    ListReading(const ClientShareFolders& realFolders, FileListEntries& entries, const bool* stop)
        : realFolders_(realFolders), entries_(entries), stop_(stop) {}

    void Start(XML_Parser parser, std::string_view element, const XML_Char** attributes) {
        ++depth_;
        if (++elements_ % kPumpEvery == 0) Pump(parser);
        if (skipFrom_ != 0) {
            if (leavingOut_ && (element == "File" || element == "Directory")) ++leftOut_;
            return;
        }
        if (depth_ == 1) {
            if (element != kRootElement) {
                notAList_ = true;
                XML_StopParser(parser, XML_FALSE);
            }
        } else if (element == "Directory") {
            const XML_Char* name = AttributeValue(attributes, "Name");
            if (name == nullptr) {
                skipFrom_ = depth_;
            } else if (!IsValidName(name)) {
                LeaveOut();
            } else {
                EnterFolder(name);
            }
        } else {
            // A file has no children worth reading; any other element is not ours at all.
            if (element == "File") AddFile(attributes);
            skipFrom_ = depth_;
        }
    }

    void End() {
        if (skipFrom_ == depth_) {
            skipFrom_ = 0;
            leavingOut_ = false;
        } else if (skipFrom_ == 0 && depth_ >= 2) {
            path_.resize(openFolders_.back().pathLength);
            folder_ = openFolders_.back().parent;
            openFolders_.pop_back();
            if (depth_ == 2) LeaveTopFolder();
        }
        --depth_;
    }

    bool NotAList() const { return notAList_; }
    bool Stopped() const { return stopped_; }
    std::uint64_t LeftOut() const { return leftOut_; }

private:
    struct OpenFolder {
        std::size_t pathLength;  // of path_ before the folder
        std::uint32_t parent;
    };

    void Pump(XML_Parser parser) {
        ProcessMessages();
        if (stop_ != nullptr && *stop_) {
            stopped_ = true;
            XML_StopParser(parser, XML_FALSE);
        }
    }

    void LeaveOut() {
        ++leftOut_;
        skipFrom_ = depth_;
        leavingOut_ = true;
    }

    void EnterFolder(std::string_view name) {
        const std::size_t before = path_.size();
        if (depth_ == 2) {
            // A top-level folder is virtual: its real folder stands in for it when the client's
            // settings name one.
            const auto found = realFolders_.find(std::string(name));
            candidates_ = found == realFolders_.end() ? nullptr : &found->second;
            AppendFolder(path_, candidates_ != nullptr ? candidates_->front() : name);
            belowTop_ = candidates_ != nullptr ? path_.size() : 0;
        } else {
            path_.append(name);
            path_ += kPathSeparator;
        }
        if (path_.size() > kMaxShareNameBytes) {
            path_.resize(before);
            if (depth_ == 2) LeaveTopFolder();
            LeaveOut();
            return;
        }
        openFolders_.push_back({before, folder_});
        folder_ = depth_ == 2 ? entries_.AddTopFolder(name, candidates_)
                              : entries_.AddFolder(folder_, name);
    }

    void LeaveTopFolder() {
        candidates_ = nullptr;
        belowTop_ = 0;
    }

    void AddFile(const XML_Char** attributes) {
        const XML_Char* name = AttributeValue(attributes, "Name");
        const XML_Char* tth = AttributeValue(attributes, "TTH");
        if (name == nullptr || tth == nullptr) return;
        const std::string_view file = name;
        if (!IsValidName(file) || path_.size() + file.size() > kMaxShareNameBytes ||
            !StaysInside(file)) {
            ++leftOut_;
            return;
        }
        entries_.AddFile(folder_, RealFolderOf(file), file, tth);
    }

    // Whether the file's path below its real folder (all of it without one) stays there.
    bool StaysInside(std::string_view file) {
        const std::size_t folderLength = path_.size();
        path_.append(file);
        const bool inside = StaysInsideFolder(std::string_view(path_).substr(belowTop_));
        path_.resize(folderLength);
        return inside;
    }

    // With several real folders behind the file's virtual one, the first that holds the file,
    // else the first of them.
    std::uint16_t RealFolderOf(std::string_view file) {
        if (candidates_ == nullptr || candidates_->size() < 2) return 0;
        const std::string_view below = std::string_view(path_).substr(belowTop_);
        for (std::size_t i = 0; i < candidates_->size() && i <= UINT16_MAX; ++i) {
            probe_.clear();
            AppendFolder(probe_, (*candidates_)[i]);
            probe_.append(below);
            probe_.append(file);
            std::error_code error;
            if (std::filesystem::is_regular_file(PathFromUtf8(probe_), error)) {
                return static_cast<std::uint16_t>(i);
            }
        }
        return 0;
    }

    const ClientShareFolders& realFolders_;
    FileListEntries& entries_;
    const bool* stop_;
    int depth_ = 0;
    int skipFrom_ = 0;         // depth of an element whose content is skipped, 0 when none
    bool leavingOut_ = false;  // the skipped element is a folder left out: its entries count
    bool notAList_ = false;
    bool stopped_ = false;
    std::uint64_t elements_ = 0;
    std::uint64_t leftOut_ = 0;
    std::string path_;  // the open folders, each ending in a separator
    std::vector<OpenFolder> openFolders_;
    std::uint32_t folder_ = FileListEntries::kNoFolder;
    const std::vector<std::string>* candidates_ = nullptr;  // real folders of the open top one
    std::size_t belowTop_ = 0;  // where path_ leaves the real folder, 0 without one
    std::string probe_;
};

struct ParserData {
    XML_Parser parser;
    ListReading& reading;
    std::exception_ptr failure;
};

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& d = *static_cast<ParserData*>(data);
    Guarded(d.parser, d.failure, [&] { d.reading.Start(d.parser, name, attributes); });
}

void XMLCALL EndElement(void* data, const XML_Char*) {
    auto& d = *static_cast<ParserData*>(data);
    Guarded(d.parser, d.failure, [&] { d.reading.End(); });
}

// A file list read once and then replayed: the entries are counted by reading them.
class FileListSource final : public ShareSource {
public:
    explicit FileListSource(FilePath list) : list_(std::move(list)) {}

    std::uint64_t CountSteps() override {
        ReadOnce();
        return entries_.Files();
    }

    void ForEachEntry(const EntryVisitor& visit, const StepVisitor&) override {
        ReadOnce();
        entries_.ForEach(visit);
    }

private:
    void ReadOnce() {
        if (read_) return;
        try {
            Read();
        } catch (...) {
            entries_.Clear();
            throw;
        }
        read_ = true;
    }

    void Read() {
        const FilePath settings =
            FilePath::FromNative(list_.Native().parent_path() / PathFromUtf8(kClientSettings));
        realFolders_ =
            FileExists(settings) ? ReadClientShareFolders(settings) : ClientShareFolders();
        ListReading reading(realFolders_, entries_, StopFlag());
        const ExpatParser parser = NewExpatParser();
        ParserData data{parser.get(), reading, nullptr};
        XML_SetUserData(parser.get(), &data);
        XML_SetElementHandler(parser.get(), StartElement, EndElement);
        FileListBytes bytes(list_);
        std::uint64_t fed = 0;
        for (std::string_view block; bytes.Next(block);) {
            fed += block.size();
            Parse(data, block, false);
            if (UnfinishedPartBytes(parser.get(), fed) > kMaxXmlPartBytes) {
                Fail("a part of the XML is longer than 1 MB (at line " +
                     std::to_string(XML_GetCurrentLineNumber(parser.get())) + ")");
            }
        }
        Parse(data, {}, true);
        LeaveOut(reading.LeftOut());
    }

    void Parse(ParserData& data, std::string_view block, bool last) {
        const XML_Status status =
            XML_Parse(data.parser, block.data(), static_cast<int>(block.size()), last);
        if (data.failure) std::rethrow_exception(data.failure);
        if (status == XML_STATUS_OK) return;
        if (data.reading.Stopped()) Fail("the load was stopped");
        if (data.reading.NotAList()) Fail("it is not a DC file list (no <FileListing>)");
        Fail("the XML is damaged (" + ExpatErrorText(data.parser) + ")");
    }

    [[noreturn]] void Fail(const std::string& reason) const { ThrowShareDataError(list_, reason); }

    FilePath list_;
    ClientShareFolders realFolders_;  // the entries point into it
    FileListEntries entries_;         // UTF-8, as the client's names are
    bool read_ = false;
};

}  // namespace

std::unique_ptr<ShareSource> OpenFileList(const FilePath& list) {
    return std::make_unique<FileListSource>(list);
}

}  // namespace vorlat
