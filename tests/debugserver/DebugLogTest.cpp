/*
 * Checks the on-screen log viewer: the text it collects, its buttons, and the rule that one viewer
 * exists at a time. Lines come in through HandleLog or from the engine's log, possibly from other
 * threads, while stepping frames draws the panel and handles taps. Taps are given in screen points
 * measured from the bottom, so the tests depend on the layout at a height of 1080.
 */
#include <thread>

#include "debugserver/DebugLog.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using Brackenfold::DebugServer::DebugLog;
using engine::input::Input;

class DebugLogTest : public testsupport::EngineTest {
protected:
    DebugLog* MakeViewer() { return engine::GameObject::Create("DebugLog")->AddComponent<DebugLog>(); }
};

TEST_F(DebugLogTest, PlainLinesAndWarningsTakeTheirShapes) {
    DebugLog* viewer = MakeViewer();
    viewer->HandleLog("A", "", engine::LogLevel::Info);
    viewer->HandleLog("B", "S", engine::LogLevel::Warning);
    // An info line is followed by a blank line and its empty trace is left out; a warning puts its
    // trace on the next line.
    EXPECT_EQ(viewer->Text(), "A\n\nB\nS\n");
}

TEST_F(DebugLogTest, CollectsEngineLogLinesFromAnyThread) {
    DebugLog* viewer = MakeViewer();
    Input::InjectTap({1870, 50});  // open the panel, so drawing reads the text meanwhile
    Step(3);
    ASSERT_TRUE(viewer->IsShowingText());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) engine::Log::Info("worker");
        });
    for (int i = 0; i < 20; ++i) Step();
    for (auto& t : threads) t.join();
    const std::string text = viewer->Text();
    int count = 0;
    // Searching with both line breaks counts whole entries, so a line torn apart by another thread
    // is missed and the total falls below 4 × 100.
    for (std::size_t at = text.find("worker\n\n"); at != std::string::npos; at = text.find("worker\n\n", at + 1)) ++count;
    EXPECT_EQ(count, 400);
}

TEST_F(DebugLogTest, LogsButtonOpensThePanelAndClearEmptiesIt) {
    DebugLog* viewer = MakeViewer();
    viewer->HandleLog("A", "", engine::LogLevel::Info);
    Step();
    Input::InjectTap({1870, 50});  // "Logs", bottom-right (screen points are y-up)
    Step(3);
    ASSERT_TRUE(viewer->IsShowingText());
    // "A\n\n" is three lines of 30 px; "Clear" sits below them, 100 px high.
    Input::InjectTap({100, 1080 - 140});
    // Three lines end 90 px from the top, so the button spans 90 to 190 and a tap at 140 hits its
    // middle.
    Step(3);
    EXPECT_EQ(viewer->Text(), "");
    EXPECT_TRUE(viewer->IsShowingText());
}

TEST_F(DebugLogTest, ALaterViewerRemovesItselfAndTheFirstKeepsItsText) {
    WriteScene("Other", {{"objects", {{{"name", "Viewer"}, {"components", {{{"type", "DebugLog"}}}}}}}});
    DebugLog* first = MakeViewer();
    first->HandleLog("kept", "", engine::LogLevel::Info);
    ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Other"));
    // Gives the viewer from the new scene time to remove itself; the first one has to survive the
    // scene change.
    Step(2);
    const auto viewers = engine::GameObject::FindObjectsOfType<DebugLog>();
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers[0], first);
    // Searches for the entry instead of comparing the whole text, since the viewer also collects
    // engine lines logged meanwhile.
    EXPECT_NE(first->Text().find("kept\n\n"), std::string::npos);
}

} // namespace
