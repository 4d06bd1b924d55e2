#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/FilePath.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/PlatformError.h"
#include "platform/Progress.h"
#include "platform/TextColumn.h"
#include "share/ClientShareFolders.h"
#include "share/ExpatParser.h"
#include "share/FileListBytes.h"
#include "share/ShareSourceReaders.h"

namespace vorlat {
namespace {

constexpr std::string_view kRootElement = "FileListing";
constexpr std::string_view kClientSettings = "DCPlusPlus.xml";
// The window is kept alive this often while a list is read.
constexpr std::size_t kPumpEvery = 4096;

// Appends a folder and its separator to path; a disk's root ("/", "C:\\") has its own.
void AppendFolder(std::string& path, std::string_view folder) {
    path.append(folder);
    if (folder.empty() || !IsPathSeparator(folder.back())) path += kPathSeparator;
}

// The entries of a file list, gathered by Expat's callbacks: the path of each file (its folders
// and its name) and its TTH.
class ListReading {
public:
    ListReading(const ClientShareFolders& realFolders, TextColumn& paths, TextColumn& tths)
        : realFolders_(realFolders), paths_(paths), tths_(tths) {}

    void Start(XML_Parser parser, std::string_view element, const XML_Char** attributes) {
        ++depth_;
        if (skipFrom_ != 0) return;
        if (depth_ == 1) {
            if (element != kRootElement) {
                notAList_ = true;
                XML_StopParser(parser, XML_FALSE);
            }
        } else if (element == "Directory") {
            const XML_Char* name = AttributeValue(attributes, "Name");
            if (name == nullptr) {
                skipFrom_ = depth_;
                return;
            }
            folderStarts_.push_back(path_.size());
            if (depth_ == 2) {
                EnterTopFolder(name);
            } else {
                path_.append(name);
                path_ += kPathSeparator;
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
        } else if (skipFrom_ == 0 && depth_ >= 2) {
            path_.resize(folderStarts_.back());
            folderStarts_.pop_back();
            if (depth_ == 2) candidates_ = nullptr;
        }
        --depth_;
    }

    bool NotAList() const { return notAList_; }

private:
    // A top-level folder is virtual: its real folder stands in for it when the client's
    // settings name one.
    void EnterTopFolder(std::string_view name) {
        const auto found = realFolders_.find(std::string(name));
        candidates_ = found == realFolders_.end() ? nullptr : &found->second;
        AppendFolder(path_, candidates_ != nullptr ? candidates_->front() : name);
        belowTop_ = path_.size();
    }

    void AddFile(const XML_Char** attributes) {
        const XML_Char* name = AttributeValue(attributes, "Name");
        const XML_Char* tth = AttributeValue(attributes, "TTH");
        if (name == nullptr || tth == nullptr) return;
        const std::string_view file = name;
        const std::string_view folder = FolderOfFile(file);
        paths_.AddWritten(folder.size() + file.size(), [&](char* out) {
            std::memcpy(out, folder.data(), folder.size());
            std::memcpy(out + folder.size(), file.data(), file.size());
            return folder.size() + file.size();
        });
        tths_.Add(tth);
        if (paths_.Size() % kPumpEvery == 0) ProcessMessages();
    }

    // The folder path of a file: with several real folders behind its virtual one, the first
    // that holds the file, else the first of them.
    std::string_view FolderOfFile(std::string_view file) {
        if (candidates_ == nullptr || candidates_->size() < 2) return path_;
        const std::string_view below = std::string_view(path_).substr(belowTop_);
        for (const std::string& real : *candidates_) {
            probe_.clear();
            AppendFolder(probe_, real);
            probe_.append(below);
            const std::size_t folderLength = probe_.size();
            probe_.append(file);
            std::error_code error;
            if (std::filesystem::is_regular_file(PathFromUtf8(probe_), error)) {
                probe_.resize(folderLength);
                return probe_;
            }
        }
        return path_;
    }

    const ClientShareFolders& realFolders_;
    TextColumn& paths_;
    TextColumn& tths_;
    int depth_ = 0;
    int skipFrom_ = 0;  // depth of an element whose content is skipped, 0 when none
    bool notAList_ = false;
    std::string path_;  // the open folders, each ending in a separator
    std::vector<std::size_t> folderStarts_;
    const std::vector<std::string>* candidates_ = nullptr;  // real folders of the open top one
    std::size_t belowTop_ = 0;                              // where path_ leaves the top folder
    std::string probe_;
};

// An exception must not unwind through Expat's C frames: it is kept, the parser stopped, and
// the exception thrown again once XML_Parse has returned.
template <class Call>
void Guarded(XML_Parser parser, std::exception_ptr& failure, Call call) {
    try {
        call();
    } catch (...) {
        failure = std::current_exception();
        XML_StopParser(parser, XML_FALSE);
    }
}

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

    std::uint64_t CountEntries() override {
        ReadOnce();
        return paths_.Size();
    }

    void ForEachEntry(const EntryVisitor& visit) override {
        ReadOnce();
        for (std::size_t i = 0; i < paths_.Size(); ++i) visit(paths_[i], tths_[i]);
    }

private:
    void ReadOnce() {
        if (read_) return;
        try {
            Read();
        } catch (...) {
            paths_.Clear();
            tths_.Clear();
            throw;
        }
        read_ = true;
    }

    void Read() {
        const FilePath settings =
            FilePath::FromNative(list_.Native().parent_path() / PathFromUtf8(kClientSettings));
        const ClientShareFolders realFolders =
            FileExists(settings) ? ReadClientShareFolders(settings) : ClientShareFolders();
        ListReading reading(realFolders, paths_, tths_);
        const ExpatParser parser = NewExpatParser();
        ParserData data{parser.get(), reading, nullptr};
        XML_SetUserData(parser.get(), &data);
        XML_SetElementHandler(parser.get(), StartElement, EndElement);
        FileListBytes bytes(list_);
        for (std::string_view block; bytes.Next(block);) Parse(data, block, false);
        Parse(data, {}, true);
    }

    void Parse(ParserData& data, std::string_view block, bool last) {
        const XML_Status status =
            XML_Parse(data.parser, block.data(), static_cast<int>(block.size()), last);
        if (data.failure) std::rethrow_exception(data.failure);
        if (status == XML_STATUS_OK) return;
        const std::string prefix = "Cannot read the share data in \"" + list_.Text() + "\": ";
        if (data.reading.NotAList()) {
            throw PlatformError(prefix + "it is not a DC file list (no <FileListing>).");
        }
        throw PlatformError(prefix + "the XML is damaged (" + ExpatErrorText(data.parser) + ").");
    }

    FilePath list_;
    TextColumn paths_;  // UTF-8, as the client's names are
    TextColumn tths_;
    bool read_ = false;
};

}  // namespace

std::unique_ptr<ShareSource> OpenFileList(const FilePath& list) {
    return std::make_unique<FileListSource>(list);
}

}  // namespace vorlat
