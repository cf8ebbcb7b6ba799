/*
 * Checks how the desktop bridge derives the language from the process locale, how an override
 * takes precedence, and how AppFacts reports the bridge's language and the screen size.
 * LocaleEnvironment clears the locale variables when built and restores them when destroyed, so a
 * test creates it before setting any and keeps it alive while it asks for the language.
 */
#include "engine/platform/AndroidBridge.h"

#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace engine::platform {
namespace {

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(kNames[i]);
            // Copied before the unsetenv, which may invalidate the pointer from getenv. An empty
            // optional records that the variable was not set, so the destructor removes it again.
            saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(kNames[i]);
        }
    }
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
            else unsetenv(kNames[i]);
        }
    }
    static void Set(const char* name, const char* value) {
        // Null needs no work, since the constructor has already unset the variable.
        if (value) setenv(name, value, 1);
    }

private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};

struct LocaleCase {
    const char* lcAll;
    const char* lang;
    const char* expected;
};

class DeviceLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DeviceLanguageTest, ComesFromTheProcessLocale) {
    LocaleEnvironment env;
    LocaleEnvironment::Set("LC_ALL", GetParam().lcAll);
    LocaleEnvironment::Set("LANG", GetParam().lang);
    EXPECT_EQ(DesktopAndroidBridge().GetLanguage(), GetParam().expected);
}

// The language ends before the encoding or modifier: "es_MX.UTF-8" gives es_MX and "de_DE@euro"
// gives de_DE. LC_ALL wins over LANG even when it is "C", and C, POSIX or no locale at all fall
// back to en_GB.
INSTANTIATE_TEST_SUITE_P(Environment, DeviceLanguageTest,
                         ::testing::Values(LocaleCase{nullptr, "es_MX.UTF-8", "es_MX"},
                                           LocaleCase{"fr_FR.UTF-8", "es_MX.UTF-8", "fr_FR"},
                                           LocaleCase{nullptr, "de_DE@euro", "de_DE"},
                                           LocaleCase{nullptr, "pl", "pl"},
                                           LocaleCase{"C", "es_MX.UTF-8", "en_GB"},
                                           LocaleCase{nullptr, "C.UTF-8", "en_GB"},
                                           LocaleCase{nullptr, "POSIX", "en_GB"},
                                           LocaleCase{nullptr, nullptr, "en_GB"},
                                           LocaleCase{"", "ko_KR.UTF-8", "ko_KR"}));

TEST(AndroidBridgeTest, OverrideAndSettingsAndApiLevel) {
    LocaleEnvironment env;
    LocaleEnvironment::Set("LANG", "es_MX.UTF-8");
    DesktopAndroidBridge bridge;
    // The override is returned as given and hides LANG; clearing it brings es_MX back.
    bridge.SetLanguageOverride("zh_Hant");
    EXPECT_EQ(bridge.GetLanguage(), "zh_Hant");
    bridge.SetLanguageOverride(std::nullopt);
    EXPECT_EQ(bridge.GetLanguage(), "es_MX");
    EXPECT_TRUE(bridge.GetAreNotificationsEnabled());
    bridge.SetNotificationsEnabled(false);
    EXPECT_FALSE(bridge.GetAreNotificationsEnabled());
    EXPECT_EQ(bridge.ApiLevel(), 0);
}

TEST(AppFactsTest, DebugFlagFollowsTheBuildAndLanguageTheBridge) {
    EXPECT_EQ(AppFacts::IsDebugBuild(), GAME_DEBUG_BUILD != 0);
    auto bridge = std::make_unique<DesktopAndroidBridge>();
    bridge->SetLanguageOverride("tr");
    // Ownership moves to Platform and the local pointer is null afterwards, so the override has to
    // be set first.
    Platform::SetAndroid(std::move(bridge));
    EXPECT_EQ(AppFacts::DeviceLanguage(), "tr");
    AppFacts& facts = Platform::Facts();
    facts.SetScreenSize(2048, 1536);
    // One zero dimension rejects the whole call: the height stays 1536 and does not become 100.
    facts.SetScreenSize(0, 100);   // ignored
    EXPECT_EQ(facts.ScreenWidth(), 2048);
    EXPECT_EQ(facts.ScreenHeight(), 1536);
    // Platform's state is static, so without the reset the screen size would carry over into later
    // tests.
    Platform::Reset();
    EXPECT_EQ(Platform::Facts().ScreenWidth(), 1920);
}

} // namespace
} // namespace engine::platform
