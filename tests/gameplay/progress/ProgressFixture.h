/*
 * Gives a progress test its own folder under the temporary directory and points the engine's
 * persistent path there, so saves of one test cannot reach another. SetUp and TearDown both reset
 * what outlives a test in the process: the progress cache and the active catalogue pointer. A test
 * reads the result as text through FileText or as a collection through Reload.
 */
#pragma once
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "gameplay/GameManagerStatics.h"
#include "gameplay/progress/DataManager.h"
#include "gameplay/progress/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// A fresh persistent folder per test, an active catalogue and a forgotten progress cache.
class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // The names of parameterised tests contain '/', which would turn into nested directories
        // in the path.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // The process id keeps test processes running side by side out of each other's folders.
        _dir = std::filesystem::temp_directory_path() / ("progress_" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        engine::Paths::SetPersistentDataDir(_dir);
        DataManager::ResetForTests();
        LevelCatalogue::SetActive(&_catalogue);
        GameManagerStatics::SELECTED_CHAPTER = 0;
    }

    void TearDown() override {
        // The catalogue is a member of the fixture, so the global pointer has to go before it
        // does.
        LevelCatalogue::SetActive(nullptr);
        DataManager::ResetForTests();
        std::filesystem::remove_all(_dir);
    }

    std::filesystem::path FilePath() const { return _dir / "leveldatacollection.json"; }
    std::string FileText() const {
        // Without the flush a save still queued would be missing from the text.
        DataManager::Flush();
        return engine::ReadFile(FilePath()).value_or("<no file>");
    }
    void WriteText(const std::string& text) const { ASSERT_TRUE(engine::WriteFileAtomic(FilePath(), text)); }

    // Forgets the cache and reads the file again, as a new run would.
    LevelDataCollection& Reload() {
        DataManager::ResetForTests();
        return DataManager::LDC();
    }

    static constexpr const char* NEW_FILE =
        R"({"LevelDataVersion":"3.0.0","LevelData":{},"ChapterTwoBonusUnlocked":{},"ChapterTwoBonusAdvertised":{},)"
        R"("ChapterBonusUnlocked":[{},{},{},{}],"ChapterBonusAdvertised":[{},{},{},{}],"GameCompleteDisplayed":{},)"
        R"("LastLevelPlayed":{},"CollectedPowerUp":{}})";

    LevelCatalogue _catalogue;
    std::filesystem::path _dir;
};
