/*
 * Checks that SaveTextWithRetry writes lines with CR LF ends and, when saving fails, pauses, beeps
 * and tries again until its attempts run out. Failure is provoked by a target folder that does not
 * exist, and the pauses are seen through the progress sink, which is set globally and not passed
 * in.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingSinks.h"
#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"
#include "proxytest/SaveTextWithRetry.h"

using namespace vorlat;
using namespace vorlat::test;

namespace {

TEST(SaveTextWithRetryTest, SavesTheLinesWithCrLf) {
    TempFolder folder;
    RecordingProgress progress;
    SaveTextWithRetry("a\r\nb\nc", folder.File("out.txt"));
    EXPECT_EQ(folder.Read("out.txt"), "a\r\nb\r\nc\r\n");
    EXPECT_TRUE(progress.events.empty());
}

// The folder appears during the second pause: two failed saves, each followed by a pause and
// a beep, then the third succeeds.
TEST(SaveTextWithRetryTest, RetriesAfterAPauseAndABeep) {
    TempFolder folder;
    const std::string target = folder.File("later") + "/out.txt";
    class CreatingProgress final : public ProgressSink {
    public:
        // The sink registers itself and the destructor takes it out again, so no pointer to a dead
        // object is left behind for later tests.
        explicit CreatingProgress(std::filesystem::path folder) : folder_(std::move(folder)) {
            SetProgressSink(this);
        }
        ~CreatingProgress() override { SetProgressSink(nullptr); }
        void Show(std::string_view) override {}
        void ShowCounter(std::string_view) override {}
        void Pump() override {}
        void Beep() override { events.push_back("beep"); }
        void Pause(int ms) override {
            events.push_back("pause " + std::to_string(ms));
            // The events run pause, beep, pause, so the size is 3 in the second pause, just before
            // the third attempt.
            if (events.size() == 3) std::filesystem::create_directory(folder_);
        }
        std::vector<std::string> events;

    private:
        std::filesystem::path folder_;
    } creating(NativePath(folder.File("later")));

    SaveTextWithRetry("x", target);
    EXPECT_EQ(creating.events,
              (std::vector<std::string>{"pause 300", "beep", "pause 300", "beep"}));
    EXPECT_EQ(ReadFileBytes(FilePath(target)), "x\r\n");
}

TEST(SaveTextWithRetryTest, GivesUpAfterTheLastAttempt) {
    TempFolder folder;
    RecordingProgress progress;
    // Three attempts give two pauses with beeps; the last failure throws at once, without another
    // pause.
    EXPECT_THROW(SaveTextWithRetry("x", folder.File("missing") + "/out.txt", 3), PlatformError);
    EXPECT_EQ(progress.events,
              (std::vector<std::string>{"pause 300", "beep", "pause 300", "beep"}));
}

}  // namespace
