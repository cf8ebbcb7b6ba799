// Assets decoded ahead on a worker: the next Load takes them, waits for one still decoding,
// and leaves a failed one to itself, so its log line comes once, from the Load.
#include "engine/assets/Resources.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "../platform/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace engine::assets {
namespace {

struct Note {
    std::string text;
};

// Counts decoder runs on whichever thread they happen, so a test can tell a reused result from a
// second decode. Atomic because the worker and the test thread both touch it.
std::atomic<int> g_decodes{0};
std::atomic<bool> g_slowStarted{false};

class PreloadTest : public ::testing::Test {
protected:
    // Registered once for the suite. The text of a note picks how its decode goes: slow, failing,
    // remarking, or plain.
    static void SetUpTestSuite() {
        Decoders::Register<Note>({".note"}, [](const DecodeInput& in) -> std::shared_ptr<Note> {
            ++g_decodes;
            const std::string text(in.bytes.begin(), in.bytes.end());
            if (text == "slow") {
                // Raised before the sleep, so a thread that sees it has about 100 ms in which the
                // decode is still running.
                g_slowStarted = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (text == "bad") {
                Log::Error(in.name + ": not a note");
                return nullptr;
            }
            if (text == "chatty") Log::Info(in.name + ": read with a remark");
            return std::make_shared<Note>(Note{text});
        });
    }
    void SetUp() override {
        Log::SetEcho(false);
        before_ = Paths::AssetsDir();
        Paths::SetAssetsDir(dir_.Path());
        Resources::ClearCache();
        g_decodes = 0;
        g_slowStarted = false;
    }
    void TearDown() override {
        // Drops the cached notes before the old assets folder comes back, so a later test cannot
        // be handed one of them.
        Resources::ClearCache();
        Paths::SetAssetsDir(before_);
    }
    void Write(const std::string& name, const std::string& text) {
        const auto path = dir_.Path() / "Resources" / (name + ".note");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    TempFolder dir_;
    std::filesystem::path before_;
};

TEST_F(PreloadTest, LoadTakesWhatTheWorkerDecodedAndRedoesWhatItCouldNot) {
    struct Case {
        const char* content;      // nullptr: no file
        bool loads;
        int decodes;              // in all, worker and Load
        const char* logLine;      // what the Load logs, once; nullptr for nothing
    };
    // "hello" is decoded by the worker and taken by Load, so 1. "bad" and "chatty" both log while
    // decoding, so the worker's try is followed by Load's own, making 2 with one line logged.
    // Without a file the decoder is not reached.
    const Case cases[] = {
        {"hello", true, 1, nullptr},
        {"bad", false, 2, "notes/n: not a note"},
        {"chatty", true, 2, "notes/n: read with a remark"},
        {nullptr, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(no file)");
        Resources::ClearCache();
        std::filesystem::remove_all(dir_.Path() / "Resources");
        g_decodes = 0;
        if (c.content) Write("notes/n", c.content);
        LogCapture log;
        // The join ends the worker's part before Load begins. Preloading the same note twice must
        // not decode it twice, or "hello" would count 2.
        std::thread([] { Resources::PreloadAll<Note>("notes"); Resources::Preload<Note>("notes/n"); }).join();
        EXPECT_TRUE(log.Lines().empty()) << "the worker logged";
        auto note = Resources::Load<Note>("notes/n");
        EXPECT_EQ(bool(note), c.loads);
        if (note) {
            EXPECT_EQ(note->text, c.content);
        }
        EXPECT_EQ(g_decodes.load(), c.decodes);
        EXPECT_EQ(log.Lines().size(), c.logLine ? 1u : 0u);
        if (c.logLine) {
            EXPECT_TRUE(log.Contains(c.logLine));
        }
        // Taken once: the next Load is the cache's.
        EXPECT_EQ(Resources::Load<Note>("notes/n"), note);
        // Holds for the failed note too: a second Load gives null again without a third decode.
        EXPECT_EQ(g_decodes.load(), c.decodes);
    }
}

TEST_F(PreloadTest, LoadWaitsForADecodeStillRunning) {
    Write("slow", "slow");
    // The test thread spins until the decode has begun, then calls Load in the middle of it. A
    // Load that decoded for itself would bring the count to 2.
    std::thread worker([] { Resources::Preload<Note>("slow"); });
    while (!g_slowStarted) std::this_thread::yield();
    auto note = Resources::Load<Note>("slow");
    // Joined before the ASSERT, which may return early: destroying a joinable std::thread ends the
    // process.
    worker.join();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "slow");
    EXPECT_EQ(g_decodes.load(), 1);
}

} // namespace
} // namespace engine::assets
