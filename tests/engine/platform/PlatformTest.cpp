/*
 * Checks which services Platform hands out by default and that they can be replaced. The fixture
 * redirects the persistent folder to a temporary one and resets Platform around each test, so
 * files land there and no service carries over to the next test.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Files.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/LocalAdvertService.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Paths::PersistentDataDir();
        Paths::SetPersistentDataDir(dir.Path());
        // Comes after the folder is changed, so that services made from here on take their file
        // paths from the temporary folder.
        Platform::Reset();
    }
    void TearDown() override {
        // Drops the services while their folder is still there, since the temporary folder is
        // removed only when the fixture's members are destroyed.
        Platform::Reset();
        Paths::SetPersistentDataDir(saved);
    }
    TempFolder dir;
    std::filesystem::path saved;
};

TEST_F(PlatformTest, DefaultsAreTheLocalStandInsInThePersistentFolder) {
    Platform::Prefs().SetInt("AdsPopupDisplayed", 1);
    EXPECT_EQ(Platform::Prefs().File(), dir.Path() / Preferences::kFileName);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / Preferences::kFileName));
    // The cast gives null for any other class, so this checks the concrete type behind the
    // interface.
    EXPECT_TRUE(dynamic_cast<SystemReachability*>(&Platform::Network()));
    auto* analytics = dynamic_cast<LocalAnalytics*>(&Platform::Analytics());
    ASSERT_TRUE(analytics);
    EXPECT_EQ(analytics->File(), dir.Path() / LocalAnalytics::kFileName);
    EXPECT_TRUE(dynamic_cast<LocalAdvertService*>(&Platform::Adverts()));
}

TEST_F(PlatformTest, ServicesCanBeReplacedAndTickReachesTheAdverts) {
    Platform::SetNetwork(std::make_unique<FixedReachability>(Reachability::NotReachable));
    EXPECT_EQ(Platform::Network().Current(), Reachability::NotReachable);

    auto ads = std::make_unique<LocalAdvertService>();
    // Ownership moves to Platform on the next line. This pointer stays usable only until the
    // service is replaced or Platform is reset.
    LocalAdvertService* raw = ads.get();
    Platform::SetAdverts(std::move(ads));
    std::vector<AdEvent> events;
    raw->SetEventCallback(AdFormat::Video, [&events](int, AdEvent e) { events.push_back(e); });
    Platform::Adverts().Load(AdFormat::Video, 1);
    // The service is never ticked directly, so the Loaded event can arrive only if Platform passes
    // its tick on.
    Platform::Tick(1.0 / 60.0);
    EXPECT_EQ(events, (std::vector<AdEvent>{AdEvent::Loaded}));

    Platform::Reset();
    EXPECT_TRUE(dynamic_cast<SystemReachability*>(&Platform::Network()));
}

} // namespace
} // namespace engine::platform
