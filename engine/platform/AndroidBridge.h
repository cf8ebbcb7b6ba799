#pragma once
#include <optional>
#include <string>

namespace engine::platform {

// The Android classes the game reaches through the bridge: the device-locale plug-in, the
// notification-permission plug-in, and the API level.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    // The device's language as a locale code ("en_GB", "fr", "es_MX").
    virtual std::string GetLanguage() const = 0;
    virtual std::string GetLocale() const = 0;
    virtual bool GetAreNotificationsEnabled() const = 0;
    virtual void OpenNotificationSettings() = 0;
    // 0 when not on Android.
    virtual int ApiLevel() const = 0;

    // The store's expansion-file downloader. A platform without expansion files (the
    // desktop) says so and never gives a path.
    virtual bool HasExpansionFiles() const { return false; }
    // Starts fetching the app's expansion file.
    virtual void FetchExpansionFile() {}
    // The main expansion file's path in the expansion-file folder, once there is one.
    virtual std::optional<std::string> MainExpansionFilePath() const { return std::nullopt; }
};

// The desktop stand-in. The language is the override when one is set (the --language
// flag), else the process locale from LC_ALL, LC_MESSAGES or LANG ("es_MX.UTF-8" gives
// "es_MX"); "en_GB" when none names a language ("C", "POSIX" or unset).
class DesktopAndroidBridge final : public AndroidBridge {
public:
    static constexpr const char* kFallbackLanguage = "en_GB";

    std::string GetLanguage() const override;
    std::string GetLocale() const override { return GetLanguage(); }
    bool GetAreNotificationsEnabled() const override { return notificationsEnabled_; }
    void OpenNotificationSettings() override;
    int ApiLevel() const override { return 0; }

    void SetLanguageOverride(std::optional<std::string> code) { override_ = std::move(code); }
    void SetNotificationsEnabled(bool enabled) { notificationsEnabled_ = enabled; }

    // The locale code in a POSIX locale name: "es_MX.UTF-8@euro" gives "es_MX".
    static std::string LanguageFromLocaleName(const std::string& name);

private:
    std::optional<std::string> override_;
    bool notificationsEnabled_ = true;
};

} // namespace engine::platform
