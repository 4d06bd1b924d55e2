// A file list (plain or bzip2) with the client's settings beside it mapping "Books".
#include "FuzzSupport.h"
#include "share/sources/ShareSourceReaders.h"

using namespace vorlat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = fuzz::WorkFolder() / "list";
    // The settings are the same for every input, so they are written once, on the first call. They
    // map the name "Books" twice, to a folder in the work folder and to the root.
    static const bool settings = [&] {
        const std::string text = "<DCPlusPlus><Share><Directory Virtual=\"Books\">" +
                                 (folder / "real").string() +
                                 "</Directory><Directory Virtual=\"Books\">/</Directory>"
                                 "</Share></DCPlusPlus>";
        fuzz::WriteInput(folder / "DCPlusPlus.xml",
                         reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        return true;
    }();
    (void)settings;
    const std::string path = fuzz::WriteInput(folder / "files.xml", data, size);
    // The list is opened inside Drain, so a PlatformError from opening counts as a refusal just
    // like one from reading, while any other exception escapes.
    fuzz::Drain([&] { return OpenFileList(FilePath(path)); });
    return 0;
}
