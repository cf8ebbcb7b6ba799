#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace testsupport {

// A fresh World over a temporary assets folder and persistent folder. Engine and game types
// are registered once per process. Step() runs whole frames on the fixed headless clock.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes assets/scenes/<name>.json.
    void WriteScene(const std::string& name, const nlohmann::json& scene);
    // Writes assets/Resources/<relativePath> (give the extension).
    void WriteResource(const std::string& relativePath, const std::string& text);
    void Step(int frames = 1, double dt = 1.0 / 60.0);

    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::LogCapture> log;
};

// Registers every engine and game type once.
void RegisterAllOnce();

} // namespace testsupport
