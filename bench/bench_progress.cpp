// Saving the progress file with every catalogue level recorded (117 records): the whole
// file is rewritten after every change, so this is the cost of one change. Aims: the text
// in at most 0.1 ms; a save made inside a frame costs the frame only the text.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "gameplay/progress/DataManager.h"
#include "gameplay/progress/LevelCatalogue.h"
#include "gameplay/progress/ProgressFormat.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

struct FullProgress {
    FullProgress() {
        engine::Log::SetEcho(false);
        dir = std::filesystem::temp_directory_path() / ("bench_progress_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Paths::SetPersistentDataDir(dir);
        DataManager::ResetForTests();
        LevelCatalogue::SetActive(&catalogue);
        int score = 0;
        for (GameCharacter hero : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO}) {
            for (auto list : {catalogue.GetCharacterLevels(hero), catalogue.GetCharacterBonusLevels(hero)}) {
                for (const GameLevel& level : list) {
                    LevelData record(level.ID);
                    record.Complete = record.SwyftBonus = record.SwyftBonusLast = true;
                    record.StarRating = record.StarRatingLast = 3;
                    record.LevelScore = record.LevelScoreLast = score += 25;
                    DataManager::LDC().LevelData.set(level.ID, std::make_shared<LevelData>(record));
                }
            }
            DataManager::LDC().LastLevelPlayed.set(hero, "level1w,level8w,level18w,level30w");
        }
    }
    ~FullProgress() {
        LevelCatalogue::SetActive(nullptr);
        std::filesystem::remove_all(dir);
    }
    LevelCatalogue catalogue;
    std::filesystem::path dir;
};

// A whole save outside a frame: the text, then the atomic write (temporary file, fsync,
// rename, folder fsync) on the data disk.
void BM_SaveFullProgressFile(benchmark::State& state) {
    FullProgress progress;
    for (auto _ : state) benchmark::DoNotOptimize(DataManager::saveLevelDataCollection());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(DataManager::FilePath()));
    state.counters["records"] = static_cast<double>(DataManager::LDC().LevelData.size());
}
BENCHMARK(BM_SaveFullProgressFile)->Unit(benchmark::kMicrosecond);

// A save made inside a frame: what the frame thread spends (the text and the hand-over).
void BM_SaveFullProgressInFrame(benchmark::State& state) {
    FullProgress progress;
    for (auto _ : state) {
        engine::FrameIo::Scope frame;
        benchmark::DoNotOptimize(DataManager::saveLevelDataCollection());
    }
    DataManager::Flush();
}
BENCHMARK(BM_SaveFullProgressInFrame)->Unit(benchmark::kMicrosecond);

// The text alone: written directly, and through the JSON document it matches.
void BM_WriteFullProgressText(benchmark::State& state) {
    FullProgress progress;
    for (auto _ : state) benchmark::DoNotOptimize(ProgressFormat::Write(DataManager::LDC()));
}
BENCHMARK(BM_WriteFullProgressText)->Unit(benchmark::kMicrosecond);

void BM_WriteFullProgressDocument(benchmark::State& state) {
    FullProgress progress;
    for (auto _ : state) benchmark::DoNotOptimize(ProgressFormat::WriteDocument(DataManager::LDC()));
}
BENCHMARK(BM_WriteFullProgressDocument)->Unit(benchmark::kMicrosecond);

// Reading it back, as at the first use in a run.
void BM_ReadFullProgressText(benchmark::State& state) {
    FullProgress progress;
    std::string text = ProgressFormat::Write(DataManager::LDC());
    for (auto _ : state) benchmark::DoNotOptimize(ProgressFormat::Read(text));
}
BENCHMARK(BM_ReadFullProgressText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
