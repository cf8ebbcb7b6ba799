#pragma once
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/platform/AppFacts.h"
#include "monetisation/MonetisationConfig.h"
#include "monetisation/MonetisationServices.h"
#include "monetisation/MonetisationSettings.h"
#include "monetisation/StoredDate.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Text;
}

namespace Orvex::MonetisationManager {

class MonetisationAdController;
class MonetisationPopup;

// The trigger manager: told about the game's events, it runs the configured triggers of
// each event by priority within their view caps, hands those that pass to the advert
// dispatch and answers the caller once with one success flag. One instance, kept across
// scene loads; a later copy destroys itself. Main thread only.
class MonetisationManager : public engine::Behaviour {
public:
    enum class State { None = 0, DownloadingConfig = 1, Ready = 2, DisplayingItem = 3 };

    using DefaultConfigLoader = std::function<std::optional<std::string>()>;
    using DefaultImageInstaller = std::function<void(const std::filesystem::path& imageFile)>;

    static constexpr bool ONLINE_UPDATE_ENABLED = false;
    static constexpr const char* LOCAL_FOLDER = "BF/MM/";
    static constexpr const char* LOCAL_CONFIG_PATH = "BF/MM/config.json";
    static constexpr const char* LOCAL_SETTINGS_PATH = "BF/MM/settings.json";
    static constexpr const char* LOCAL_IMAGES_PATH = "BF/MM/Images/";
    static constexpr const char* CONFIG_PATH = "[X]/config.json";
    static constexpr const char* VERSION_PATH = "[X]/version.json";
    static constexpr const char* APP_ID = "aid";
    static constexpr const char* DATE_TIME_FORMAT = "G";
    // The culture whose general pattern the stored dates use (see StoredDate.h).
    static constexpr const char* DATE_TIME_PROVIDER = "en-GB";
    static constexpr const char* PLATFORM_IOS = "apple";
    static constexpr const char* PLATFORM_GOOGLE = "google";
    static constexpr const char* PLATFORM_AMAZON = "amazon";

    static const char* StateName(State state);

    // The single manager, or null.
    static inline engine::Ref<MonetisationManager> Instance;

    MonetisationManager();
    ~MonetisationManager() override;
    MonetisationManager(const MonetisationManager&) = delete;
    MonetisationManager& operator=(const MonetisationManager&) = delete;

    void Awake() override;
    void OnDestroy() override;

    // Wiring; set before Init. Without them Init uses the dispatch over AdController and
    // MonetisationPopup and the platform's analytics.
    void SetClock(std::shared_ptr<const MonetisationClock> clock);
    void SetAdvertDispatch(std::shared_ptr<AdvertDispatch> dispatch);
    void SetAnalytics(std::shared_ptr<MonetisationAnalytics> analytics);
    // The text of "MM/defaultConfig"; by default read from the shipped resources.
    void SetDefaultConfigLoader(DefaultConfigLoader loader);
    // Writes "defaultPopupImage.png" when the default configuration is installed.
    void SetDefaultImageInstaller(DefaultImageInstaller installer);

    static std::filesystem::path LocalFolderPath();
    static std::filesystem::path LocalCofigPath();
    static std::filesystem::path LocalSettingsPath();
    static std::filesystem::path LocalImagesPath();

    // Addresses of the switched-off online update; built, never requested.
    std::string DataBaseURL() const { return UseDebugURLS ? DebugDatabaseURL : LiveDatabaseURL; }
    // Logs "Config URL True" or "Config URL False" (UseDebugURLS).
    std::string ConfigURL() const;
    std::string VersionURL() const;

    // Loads both files once the advert controller is set up; `initComplete` (may be null) is called
    // at the end, inside Init when the dispatch sets up at once.
    void Init(const std::string& platformName, std::function<void()> initComplete);
    // Forgets the start-up callback, so a late start-up calls nobody.
    void ManuallyCompletedInit();
    bool IsReady() const { return _currentState == State::Ready; }
    State CurrentState() const { return _currentState; }
    void ChangeStoreLanguage(const std::string& languageCode) { _cachedLanguage = languageCode; }

    // Runs the triggers of one game event. `callback` (may be null) is called exactly once,
    // possibly before this returns.
    virtual void EventTrigger(const std::string& triggerID, const std::string& subTriggerID,
                              std::function<void(bool)> callback);
    // The update check; with the online update off it only restamps the check time.
    // Does nothing at all while an item is displayed; otherwise calls back before returning.
    virtual void CheckFilesForUpdate(std::function<void()> completedUpdatingFiles);

    void SetEventOverride(MonetisationType type, const std::string& subEventID);
    // True unless the platform reports the internet as not reachable; asked afresh each time.
    bool IsOnline() const;
    // Adds "TestGroup" and sends; nothing happens while analytics cannot be used.
    void TrackMonetisationEvent(const std::string& eventName, AnalyticsParameters parameters);

    // The app's pause and focus notifications.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

    bool EnableDebugLogs = engine::platform::AppFacts::IsDebugBuild();
    // Scene values: the advert controller and the host of the offline panel.
    engine::Ref<MonetisationAdController> AdController;
    engine::Ref<Orvex::MonetisationManager::MonetisationPopup> MonetisationPopup;
    // May be absent: shows "Test Group: " and the group while debug logs are on.
    engine::Ref<engine::ui::Text> DebugTestGroupLabel;
    std::string platform;
    // Scene values of the switched-off online update (group assignment and per-group files).
    bool UseDebugURLS = true;
    int AppID = 0;
    std::string DebugDatabaseURL = kDatabaseURL;
    std::string LiveDatabaseURL = kDatabaseURL;
    std::string DebugGroupURL = kGroupURL;
    std::string LiveGroupURL = kGroupURL;

protected:
    virtual void LoadLocalSettings();
    virtual void LoadLocallyStoredConfig();
    virtual void CheckForConfigUpdates(std::function<void()> completedUpdatingFiles);
    virtual bool IsTestGroupAssigned() { return true; }
    virtual bool CanCheckForConfigUpdates();
    virtual void PreloadAdIDs();
    virtual void AssignGUIDs();
    virtual void SaveConfig();
    virtual void SaveSettings();
    virtual void RunTrigger(MonetisationTrigger trigger, bool lastTriggerSuccessValue);
    virtual void DisplayAd(const MonetisationTrigger& trigger);
    // The caps: each finds or creates the trigger's counter record; true when the trigger passes.
    virtual bool IncrementFrequency(MonetisationTrigger& trigger);
    virtual bool IncrementTimeFrequency(MonetisationTrigger& trigger);
    virtual bool CheckTimeLimit(MonetisationTrigger& trigger);

private:
    void AdManagerSetupComplete();
    // The download routine: with the online update off all its work is its first step.
    engine::Coroutine DownloadConfig(int testGroup, std::function<void()> completedUpdatingFiles);
    void DownloadStep(int testGroup, const std::function<void()>& completedUpdatingFiles);
    // Gives up on a download after `seconds` of game time; the download stops it first.
    engine::Coroutine ConnectionTimeout(int seconds, std::shared_ptr<engine::CoroutineId> routine,
                                        std::function<void()> completeCallback);
    void InstallDefaultConfig();
    void ConfigurationUpdated();
    void AbandonOpenRun();
    void TriggerCompleted(bool success);
    TriggerCompletion MakeCompletion();
    bool IsOverridden(MonetisationType type, const std::string& subEventID) const;
    void SetEventOverride(const MonetisationTrigger& trigger);
    void ClearEventOverride(const MonetisationTrigger& trigger);
    std::vector<MonetisationTrigger> Candidates(const std::string& triggerID, const std::string& subTriggerID) const;
    void DebugLog(const std::string& text) const;
    StoredTime Now() const { return _clock->UtcNow(); }

    std::shared_ptr<const MonetisationClock> _clock;
    std::shared_ptr<AdvertDispatch> _advertDispatch;
    std::shared_ptr<MonetisationAnalytics> _analytics;
    DefaultConfigLoader _defaultConfigLoader;
    DefaultImageInstaller _defaultImageInstaller;

    // Reserved names that never resolve: nothing here is ever requested.
    static constexpr const char* kDatabaseURL = "https://test.brackenfold.invalid/clients/Orvex/testtool/php/bftt_assigngroup.php";
    static constexpr const char* kGroupURL = "https://web.brackenfold.invalid/clients/orvex/monetisation/groups/";

    State _currentState = State::None;
    engine::CoroutineId _connectionTimeout = 0;
    std::optional<MonetisationConfig> _config;
    std::optional<MonetisationSettings> _settings;
    std::function<void(bool)> _completedTriggerDisplayCallback;
    std::vector<MonetisationTrigger> _triggers; // the run queue; its head is running
    std::vector<MonetisationType> _dontShowTriggerForType;
    std::string _cachedLanguage;
    std::function<void()> _initCompleteCallback;
    StoredTime _pausedTime{};
    bool _hasApplicationPaused = false;
    bool _hasApplicationLostFocus = false;

    // A run is open from the moment its queue is set until its caller has been answered.
    bool _runOpen = false;
    std::uint64_t _runId = 0;
    std::shared_ptr<int> _alive = std::make_shared<int>(0); // completions check it before touching us
};

} // namespace Orvex::MonetisationManager
