/*
 * Builds the surroundings the advert tests share: shipped resources copied into the test's folder,
 * a local advert service and a reachability whose state the tests set. A test writes its config,
 * calls StartManager to load the scene and run Init, fires EventTrigger with a Caller's callback,
 * and steps frames. What happened is then read back from the Caller and from the analytics file.
 * The order matters, since config and platform settings have to be in place before the manager
 * starts or the trigger fires.
 */
#pragma once
#include "engine/core/Files.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/LocalAdvertService.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/SceneManager.h"
#include "monetisation/MonetisationManager.h"
#include "monetisation/MonetisationPopup.h"
#include "framework/GameData.h"
#include "framework/GameService.h"
#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace adtest {
namespace mm = Orvex::MonetisationManager;
namespace fs = std::filesystem;
using engine::platform::AdFormat;
using nlohmann::json;
using nlohmann::ordered_json;

// One configured advert trigger of "LevelStart", shown on every run.
struct AdTrigger {
    // The defaults describe a reward that is not skippable, on placement 10. Tests change only the
    // fields they are about.
    std::string SubEventID = "Reward";
    int AdPlacementID = 10;
    int FallbackAdPlacementID = 0;
    // Used by interstitials in place of AdPlacementID; the screen's shape decides which of the two
    // is tried first.
    int AdPlacementMobileID = 20;
    int AdPlacementTabletID = 21;
    bool IsRewardedAdSkippable = false;
    bool RequireParentsGate = false;
    bool FallbackIDRequiresParentsGate = false;
    // Give each trigger its own guid when a config holds several, as the test with two adverts
    // does.
    std::string guid = "advert-trigger";
    // A higher number runs earlier: priority 2 plays before the default 0.
    int Priority = 0;
};

struct TrackedEvent {
    std::string name;
    // The ordered type keeps the keys as written, and comparing two such objects also compares the
    // order of their keys.
    ordered_json parameters;
};

// The manager object of the shipped first scene, alone in a scene of its own, over the
// platform's advert stand-in and analytics stand-in; frames stepped on the fixed clock.
class AdvertTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The resources are copied before any manager exists, so a test can still remove or spoil
        // one in its body.
        CopyShippedResource("MM/ErrorPanel.json");
        CopyShippedResource("MM/defaultPopupImage.png");
        CopyShippedResource("Localised/Strings/CMS/Copy.json");
        CopyShippedResource("Localised/Strings/CMS/SupportedLangs.json");
        auto adverts = std::make_unique<engine::platform::LocalAdvertService>();
        // Short cards let a test play an advert to its end within the 20 frames it usually steps.
        adverts->SetCardSeconds(0.1);
        // The platform takes ownership in the next line, so the address is noted first. The member
        // is only borrowed and holds good as long as this service stays installed. The same goes
        // for network below.
        this->adverts = adverts.get();
        engine::platform::Platform::SetAdverts(std::move(adverts));
        auto network = std::make_unique<engine::platform::FixedReachability>();
        this->network = network.get();
        engine::platform::Platform::SetNetwork(std::move(network));
    }
    void TearDown() override {
        EngineTest::TearDown();
    }

    // Has to return void, because GoogleTest's ASSERT macros leave the function with a plain
    // return.
    void CopyShippedResource(const std::string& relative) {
        const auto text = engine::ReadFile(fs::path(GAME_ASSETS_DIR) / "Resources" / relative);
        ASSERT_TRUE(text) << relative << " is not in the built assets";
        WriteResource(relative, *text);
    }


    // The keys of extra become top-level settings beside "Triggers": passing BlockRewardsIfOffline
    // true gives an object with that flag and the trigger list. A "Triggers" key in extra would be
    // replaced, and an empty vector writes an empty list.
    void WriteConfig(const std::vector<AdTrigger>& triggers, json extra = json::object()) {
        json root = std::move(extra);
        root["Triggers"] = json::array();
        for (const AdTrigger& t : triggers)
            root["Triggers"].push_back({{"TriggerID", "LevelStart"},
                                        {"EventID", "Advert"},
                                        {"SubEventID", t.SubEventID},
                                        {"AdPlacementID", t.AdPlacementID},
                                        {"FallbackAdPlacementID", t.FallbackAdPlacementID},
                                        {"AdPlacementMobileID", t.AdPlacementMobileID},
                                        {"AdPlacementTabletID", t.AdPlacementTabletID},
                                        {"IsRewardedAdSkippable", t.IsRewardedAdSkippable},
                                        {"RequireParentsGate", t.RequireParentsGate},
                                        {"FallbackIDRequiresParentsGate", t.FallbackIDRequiresParentsGate},
                                        {"TriggerGuid", t.guid},
                                        {"Priority", t.Priority},
                                        {"Frequency", 1}});
        ASSERT_TRUE(engine::WriteFileAtomic(dir / "data" / "BF/MM/config.json", root.dump()));
    }

    // Loads the shipped first scene and starts the manager as the splash does, with
    // analytics allowed unless told otherwise.
    mm::MonetisationManager& StartManager(bool canUseAnalytics = true) {
        CopyShippedScene("Splash");
        EXPECT_TRUE(engine::scene::SceneManager::LoadSceneNow("Splash"));
        // Set before Init, so that the first events, SessionStart at their head, already obey the
        // flag.
        if (GameData* data = GameService::Data()) data->CanUseAnalytics = canUseAnalytics;
        mm::MonetisationManager* manager = mm::MonetisationManager::Instance.get();
        EXPECT_NE(manager, nullptr);
        manager->Init("google", nullptr);
        return *manager;
    }
    // One object of the shipped first scene, by name.
    static json ShippedSplashObject(const std::string& name) {
        const auto text = engine::ReadFile(fs::path(GAME_SOURCE_DIR) / "content/assets/scenes/Splash.json");
        // Parsing runs with exceptions off. A missing file, broken JSON or an unknown name all end
        // in an empty object.
        const json scene = json::parse(text.value_or("{}"), nullptr, false);
        if (scene.is_object() && scene.contains("objects"))
            for (const json& object : scene["objects"])
                if (object.value("name", "") == name) return object;
        return json::object();
    }
    void CopyShippedScene(const std::string& name) {
        const auto text = engine::ReadFile(fs::path(GAME_SOURCE_DIR) / "content/assets/scenes" / (name + ".json"));
        ASSERT_TRUE(text) << name;
        json scene = json::parse(*text);
        // These tests start the manager themselves, in the splash screen's place.
        json kept = json::array();
        for (const json& o : scene.value("objects", json::array()))
            if (o.value("name", "") != "Splash") kept.push_back(o);
        scene["objects"] = kept;
        // Saved under the shipped name, so loading "Splash" picks up the trimmed scene.
        WriteScene(name, scene);
    }

    // Every event the analytics stand-in has written, in order.
    std::vector<TrackedEvent> Events() const {
        std::vector<TrackedEvent> out;
        // The cast is to a reference, so it throws if the platform's analytics is of another type.
        auto& analytics = dynamic_cast<engine::platform::LocalAnalytics&>(engine::platform::Platform::Analytics());
        // The file holds one JSON object per line. If it does not exist yet, it reads as empty and
        // the list has no events.
        std::istringstream lines(engine::ReadFile(analytics.File()).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            // A line that does not parse comes back as a discarded value and is skipped by the
            // is_object test. That test must come first, because value() throws on anything but an
            // object.
            const ordered_json j = ordered_json::parse(line, nullptr, false);
            // The game manager's own app events share the file; these tests read the advert events.
            if (!j.is_object() || j.value("event", "").rfind("app_", 0) == 0) continue;
            out.push_back({j.value("event", ""), j.value("parameters", ordered_json::object())});
        }
        return out;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const TrackedEvent& e : Events()) names.push_back(e.name);
        return names;
    }

    engine::platform::LocalAdvertService* adverts = nullptr;
    engine::platform::FixedReachability* network = nullptr;
};

// What a caller of EventTrigger receives, with the events written when it did.
struct Caller {
    // The lambda holds this, so the Caller must stay where it is until the last answer has come.
    // Every call is counted, which lets tests tell one answer from two.
    std::function<void(bool)> Callback() {
        return [this](bool success) {
            ++calls;
            result = success;
            // Taken inside the answer, so it marks the place in the event list where the answer
            // fell.
            if (eventCount) eventsAtAnswer = eventCount();
        };
    }
    int calls = 0;
    bool result = false;
    size_t eventsAtAnswer = 0;
    std::function<size_t()> eventCount;   // how many events are written; read at the answer
};

} // namespace adtest
