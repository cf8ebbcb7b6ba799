/*
 * Brings the monetisation manager up and keeps its two stored files, the configuration and the
 * settings, in order. Init sets up the advert dispatch, whose callback loads the settings, then
 * the configuration, runs the update check and reports the session start. Unreadable files are
 * moved aside and replaced by defaults, and the state becomes Ready once both records are in
 * memory. Returning from a pause or a loss of focus runs the update check again. The later steps
 * rely on the loaded records, so the loading order matters.
 */
#include "monetisation/MonetisationManager.h"

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/Text.h"
#include "monetisation/AdvertDispatcher.h"
#include "monetisation/MonetisationAdController.h"
#include "monetisation/MonetisationJson.h"
#include "monetisation/MonetisationPopup.h"
#include "monetisation/MonetisationTrackingEvents.h"
#include "monetisation/PlatformMonetisationAnalytics.h"

#include <algorithm>
#include <cstdint>
#include <exception>

namespace Orvex::MonetisationManager {
namespace fs = std::filesystem;
using engine::Log;
namespace {

bool Exists(const fs::path& path) {
    // A file still waiting for the writer thread counts as there.
    engine::BackgroundFileWriter::WaitFor(path);
    // With an error code a failed lookup answers false; the other overload would throw.
    std::error_code ec;
    return fs::exists(path, ec);
}

// A stored file that cannot be read is moved aside under a fresh name, so it can be
// looked at and an earlier one is never replaced.
void KeepAside(const fs::path& path, const char* relative) {
    // Has to happen before the caller saves defaults, since those go to the same path.
    const std::optional<fs::path> backup = engine::MoveAside(path, ".bak");
    if (!backup) {
        Log::Error(std::string("[MM] ") + relative + " cannot be read and could not be kept aside; defaults are used");
        return;
    }
    Log::Error(std::string("[MM] ") + relative + " cannot be read; kept as " + backup->filename().string() +
               ", defaults are used");
}

// A file read with values of the wrong type is about to be written back mended: the
// original is copied aside first.
void KeepOriginal(const fs::path& path, const std::string& text, const char* relative) {
    // The copy is made from the text already read, and unlike in KeepAside the stored file stays
    // where it is.
    const std::optional<fs::path> backup = engine::KeepCopyAside(path, text, ".bak");
    Log::Warning(std::string("[MM] ") + relative + " had values of the wrong type; " +
                 (backup ? "the original is kept as " + backup->filename().string() : std::string("no copy could be kept")));
}

std::optional<std::string> ReadShippedDefaultConfig() {
    return engine::ReadFile(engine::Paths::AssetsDir() / "Resources" / "MM" / "defaultConfig.json");
}

// A whole PNG stream: the signature, an IHDR chunk with a non-empty size first, IEND last.
bool LooksLikeWholePng(std::string_view b) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The explicit length is needed because the literal begins with zero bytes, at which a plain
    // string constructor would stop.
    static constexpr std::string_view kIend("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    // The 25 bytes are a whole IHDR chunk: 4 length, 4 type, 13 data and 4 checksum. The smallest
    // accepted size is thus 8 + 25 + 12 = 45, which also keeps the fixed offsets below inside the
    // data.
    if (b.size() < kSignature.size() + 25 + kIend.size()) return false;
    if (b.substr(0, 8) != kSignature || b.substr(8, 8) != std::string_view("\0\0\0\x0dIHDR", 8)) return false;
    // Reads a big-endian number, so the bytes 00 00 01 00 give 256. Each char is first made
    // unsigned; otherwise a byte of 0x80 or more could be sign-extended and spoil the higher bits.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
    };
    // Width and height follow the 8 signature bytes and the 8 bytes of chunk length and type,
    // hence 16 and 20. Checksums and pixel data are not examined.
    return be32(16) != 0 && be32(20) != 0 && b.substr(b.size() - kIend.size()) == kIend;
}

// The shipped "MM/defaultPopupImage" is already PNG, so its bytes go into the images folder as
// they are: decoding and encoding it again would cost the first start tens of milliseconds.
void InstallShippedPopupImage(const fs::path& imageFile) {
    // A missing or malformed image is logged and skipped; installing the default configuration
    // goes on without it.
    const fs::path shipped = engine::Paths::AssetsDir() / "Resources" / "MM" / "defaultPopupImage.png";
    const std::optional<std::string> bytes = engine::ReadFile(shipped);
    if (!bytes) {
        Log::Error("[MM] The image MM/defaultPopupImage is missing; defaultPopupImage.png is not written");
        return;
    }
    if (!LooksLikeWholePng(*bytes)) {
        Log::Error("[MM] The image MM/defaultPopupImage cannot be read; defaultPopupImage.png is not written");
        return;
    }
    engine::SaveFileAtomic(imageFile, *bytes);
}

} // namespace

const char* MonetisationManager::StateName(State state) {
    switch (state) {
    case State::None: return "None";
    case State::DownloadingConfig: return "DownloadingConfig";
    case State::Ready: return "Ready";
    case State::DisplayingItem: return "DisplayingItem";
    }
    // Reached only by a value outside the enum. With no default case in the switch, compilers can
    // warn when a new state is not handled.
    return "None";
}

// The clock and both default installers are ready at once, while the dispatch and the analytics
// stay null until Init, which fills in whatever was not set before.
MonetisationManager::MonetisationManager()
    : _clock(std::make_shared<SystemMonetisationClock>()),
      _defaultConfigLoader(ReadShippedDefaultConfig),
      _defaultImageInstaller(InstallShippedPopupImage) {}

MonetisationManager::~MonetisationManager() = default;

// The first manager to wake registers itself. A later one destroys its game object and returns
// before it can replace the instance or mark itself as persistent.
void MonetisationManager::Awake() {
    if (MonetisationManager* existing = Instance.get(); existing && existing != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    // The root is marked, so the whole hierarchy holding the manager survives a scene load.
    engine::GameObject::DontDestroyOnLoad(&transform().root().gameObject());
}

void MonetisationManager::OnDestroy() {
    // A duplicate that destroys itself also comes through here and must not clear the registration
    // of the real manager.
    if (Instance.get() == this) Instance = nullptr;
}

bool MonetisationManager::IsOnline() const {
    return engine::platform::Platform::Network().Current() != engine::platform::Reachability::NotReachable;
}

void MonetisationManager::SetClock(std::shared_ptr<const MonetisationClock> clock) {
    // Null is ignored because Now() uses the clock without a check.
    if (clock) _clock = std::move(clock);
}
void MonetisationManager::SetAdvertDispatch(std::shared_ptr<AdvertDispatch> dispatch) {
    _advertDispatch = std::move(dispatch);
}
void MonetisationManager::SetAnalytics(std::shared_ptr<MonetisationAnalytics> analytics) {
    _analytics = std::move(analytics);
}
// An empty loader is allowed: InstallDefaultConfig then ends up with an empty configuration.
void MonetisationManager::SetDefaultConfigLoader(DefaultConfigLoader loader) { _defaultConfigLoader = std::move(loader); }
void MonetisationManager::SetDefaultImageInstaller(DefaultImageInstaller installer) {
    _defaultImageInstaller = std::move(installer);
}

fs::path MonetisationManager::LocalFolderPath() { return engine::Paths::PersistentDataDir() / LOCAL_FOLDER; }
fs::path MonetisationManager::LocalCofigPath() { return engine::Paths::PersistentDataDir() / LOCAL_CONFIG_PATH; }
fs::path MonetisationManager::LocalSettingsPath() { return engine::Paths::PersistentDataDir() / LOCAL_SETTINGS_PATH; }
fs::path MonetisationManager::LocalImagesPath() { return engine::Paths::PersistentDataDir() / LOCAL_IMAGES_PATH; }

void MonetisationManager::DebugLog(const std::string& text) const {
    if (EnableDebugLogs) Log::Info(text);
}

// ---- start-up and files ----

void MonetisationManager::Init(const std::string& platformName, std::function<void()> initComplete) {
    // Stored before Setup is called, because the dispatch may finish setting up, and so need this
    // callback, before Setup returns.
    _initCompleteCallback = std::move(initComplete);
    platform = platformName;
    DebugLog("[MM] Initting");
    if (!_advertDispatch) _advertDispatch = std::make_shared<AdvertDispatcher>(*this);
    if (!_analytics) _analytics = std::make_shared<PlatformMonetisationAnalytics>();
    // The callback may come after the manager is gone. The token is owned by the manager, so once
    // it has expired the captured this is not touched.
    std::weak_ptr<int> alive = _alive;
    _advertDispatch->Setup([this, alive] {
        if (!alive.expired()) AdManagerSetupComplete();
    });
}

// Works only until the set-up finishes, since AdManagerSetupComplete hands a copy of the callback
// on.
void MonetisationManager::ManuallyCompletedInit() { _initCompleteCallback = nullptr; }

// Settings come first because loading the configuration ends by saving them, and SaveSettings
// writes nothing while there are none. The update check needs both records. The session event
// comes last so that it carries the loaded test group and not -1.
void MonetisationManager::AdManagerSetupComplete() {
    DebugLog("[MM] AdManagerSetupComplete");
    LoadLocalSettings();
    LoadLocallyStoredConfig();
    CheckFilesForUpdate(_initCompleteCallback);
    TrackMonetisationEvent(MonetisationTrackingEvents::SESSION_START_EVENT, {});
}

void MonetisationManager::LoadLocalSettings() {
    DebugLog("[MM] LoadLocalSettings");
    const fs::path path = LocalSettingsPath();
    std::optional<MonetisationSettings> stored;
    if (Exists(path)) {
        int repairs = 0;
        std::optional<std::string> text = engine::ReadFile(path);
        // A file that cannot be read and one that cannot be parsed both leave the result empty and
        // are handled the same way below.
        if (text) stored = ParseMonetisationSettings(*text, LOCAL_SETTINGS_PATH, &repairs);
        if (!stored) KeepAside(path, LOCAL_SETTINGS_PATH);
        else if (repairs > 0) KeepOriginal(path, *text, LOCAL_SETTINGS_PATH);
    }
    if (stored) {
        _settings = std::move(*stored);
        if (EnableDebugLogs)
            if (engine::ui::Text* label = DebugTestGroupLabel.get())
                label->text = "Test Group: " + std::to_string(_settings->TestGroup);
    } else {
        _settings = MonetisationSettings{};
        // The check interval starts counting now, so a new installation does not look overdue for
        // an update check.
        _settings->DateTimeOfLastChecked = FormatStoredDate(Now());
        SaveSettings();
    }
    // Both branches above have filled the settings, so the dereference holds.
    DebugLog("[MM] LoadLocalSettings -- " + ToJson(*_settings));
}

// Follows the same pattern as the settings. A configuration is always set when this ends, though
// it may be an empty one without triggers.
void MonetisationManager::LoadLocallyStoredConfig() {
    const fs::path path = LocalCofigPath();
    std::optional<MonetisationConfig> stored;
    if (Exists(path)) {
        DebugLog("[MM] LoadLocallyStoredConfig");
        int repairs = 0;
        std::optional<std::string> text = engine::ReadFile(path);
        if (text) stored = ParseMonetisationConfig(*text, LOCAL_CONFIG_PATH, &repairs);
        if (!stored) KeepAside(path, LOCAL_CONFIG_PATH);
        else if (repairs > 0) KeepOriginal(path, *text, LOCAL_CONFIG_PATH);
    }
    if (stored) _config = std::move(*stored);
    else InstallDefaultConfig();
    ConfigurationUpdated();
}

void MonetisationManager::InstallDefaultConfig() {
    std::optional<MonetisationConfig> fallback;
    if (_defaultConfigLoader) {
        // No repair counter is passed: wrong values in the shipped text are logged, but there is
        // no stored original to keep.
        if (auto text = _defaultConfigLoader()) fallback = ParseMonetisationConfig(*text, "MM/defaultConfig");
    }
    if (!fallback) {
        // Nothing is written, so a later start can still install a mended default.
        Log::Error("[MM] The default configuration MM/defaultConfig is missing or unreadable; no triggers are set");
        _config = MonetisationConfig{};
        return;
    }
    _config = std::move(*fallback);
    // The image goes before the configuration, because a stored configuration is what keeps a
    // later start from coming here. If the start is cut short before the save, the installation
    // runs again.
    if (_defaultImageInstaller) _defaultImageInstaller(LocalImagesPath() / "defaultPopupImage.png");
    SaveConfig();
}

void MonetisationManager::ConfigurationUpdated() {
    // Has to be worked out before AssignGUIDs runs, as afterwards the empty ones can no longer be
    // told apart.
    const bool missingGuids = std::any_of(_config->Triggers.begin(), _config->Triggers.end(),
                                          [](const MonetisationTrigger& t) { return t.TriggerGuid.empty(); });
    AssignGUIDs();
    // Kept in the file so the trigger's counters carry over to the next start.
    if (missingGuids) {
        Log::Info("[MM] Triggers without a GUID were given one; the configuration file now keeps it");
        SaveConfig();
    }
    // Runs on each load, so settings that were mended while reading reach the disk here.
    SaveSettings();
    // Set only after both records are loaded. An empty fallback configuration also counts as
    // ready.
    _currentState = State::Ready;
    PreloadAdIDs();
}

void MonetisationManager::AssignGUIDs() {
    if (!_config) return;
    for (MonetisationTrigger& trigger : _config->Triggers) trigger.AssignGUID();
}

void MonetisationManager::SaveConfig() {
    if (_config) engine::SaveFileAtomic(LocalCofigPath(), ToJson(*_config));
}

void MonetisationManager::SaveSettings() {
    if (_settings) engine::SaveFileAtomic(LocalSettingsPath(), ToJson(*_settings));
}

void MonetisationManager::PreloadAdIDs() {
    if (_advertDispatch && _config) _advertDispatch->PreloadAdIDs(*_config);
}

// ---- update check (the online update is switched off: no request is ever sent) ----

void MonetisationManager::CheckFilesForUpdate(std::function<void()> completedUpdatingFiles) {
    if (_currentState == State::DisplayingItem) return;
    DebugLog("[MM] CheckFilesForUpdate");
    // True in this class; a derived class can hold the check back by overriding it.
    if (IsTestGroupAssigned()) {
        DebugLog("[MM] Test Group Assigned, checking config for update");
        CheckForConfigUpdates(std::move(completedUpdatingFiles));
    }
}

void MonetisationManager::CheckForConfigUpdates(std::function<void()> completedUpdatingFiles) {
    // The first call also restamps the check time, so it must run only once per check. It answers
    // true when there is no configuration, even without settings, which is why the settings are
    // tested before the group is read.
    if (CanCheckForConfigUpdates() && _settings) {
        DebugLog("[MM] Begin download of config file");
        // A timeout left from an earlier check would otherwise end this one too early.
        if (_connectionTimeout) StopCoroutine(_connectionTimeout);
        _connectionTimeout = 0;
        const int testGroup = _settings->TestGroup;
        // A manager that is not live cannot run routines; the check still ends and answers.
        if (!IsLive()) {
            DownloadStep(testGroup, completedUpdatingFiles);
            return;
        }
        // The timeout starts before the download exists, so the two share an id that is filled in
        // afterwards.
        auto download = std::make_shared<engine::CoroutineId>(0);
        // The timeout has to start first. The download can finish inside its own StartCoroutine
        // and stops the timeout through _connectionTimeout; started later, the timeout would
        // outlive it and call back a second time after 50 seconds.
        _connectionTimeout = StartCoroutine(ConnectionTimeout(50, download, completedUpdatingFiles));
        *download = StartCoroutine(DownloadConfig(testGroup, completedUpdatingFiles));
        return;
    }
    // No check is due, so the caller is answered at once.
    if (completedUpdatingFiles) completedUpdatingFiles();
}

// Not a pure question: a true answer moves the last-checked time to now when a configuration is
// loaded. With an interval of 3600, 3599 seconds give false and 3600 give true. The new time is
// only in memory until the next SaveSettings.
bool MonetisationManager::CanCheckForConfigUpdates() {
    if (!_config) return true;
    if (!_settings) return false;
    // Read once, so the time compared and the time stored are the same.
    const StoredTime now = Now();
    const long long seconds = SecondsBetween(ParseStoredDate(_settings->DateTimeOfLastChecked), now);
    DebugLog("[MM] CanCheckForConfigUpdates seconds since last checked " + std::to_string(seconds));
    if (seconds < _config->SecondsBeforeCheckingForUpdate) return false;
    _settings->DateTimeOfLastChecked = FormatStoredDate(now);
    return true;
}

// The callback is taken by value so that the coroutine frame owns it. The work sits in
// DownloadStep, which can also be called when no routine can run.
engine::Coroutine MonetisationManager::DownloadConfig(int testGroup, std::function<void()> completedUpdatingFiles) {
    DownloadStep(testGroup, completedUpdatingFiles);
    co_return;
}

void MonetisationManager::DownloadStep(int testGroup, const std::function<void()>& completedUpdatingFiles) {
    // Turning the flag on stops the build here, so the update cannot be enabled without writing
    // this step.
    static_assert(!ONLINE_UPDATE_ENABLED, "the online configuration update is not built");
    _currentState = State::DownloadingConfig;
    std::string versionAddress = VersionURL();
    // Puts the group number in place of the marker: group 3 turns [X]/version.json into
    // 3/version.json.
    if (const auto at = versionAddress.find("[X]"); at != std::string::npos)
        versionAddress.replace(at, 3, std::to_string(testGroup));
    (void)versionAddress;  // the update is off: nothing is sent
    // Stopped before the caller is answered, so that the timeout cannot answer a second time.
    if (_connectionTimeout) StopCoroutine(_connectionTimeout);
    _connectionTimeout = 0;
    // Set before the callback, which may ask IsReady. Without a configuration the state falls back
    // to None.
    _currentState = _config ? State::Ready : State::None;
    if (completedUpdatingFiles) completedUpdatingFiles();
}

engine::Coroutine MonetisationManager::ConnectionTimeout(int seconds, std::shared_ptr<engine::CoroutineId> routine,
                                                         std::function<void()> completeCallback) {
    co_await engine::WaitForSeconds(seconds);
    // The download is stopped before the answer, so only one of the two calls back. An id of 0
    // means there is no routine to stop.
    if (*routine) StopCoroutine(*routine);
    // Cleared so that the next check does not try to stop a routine that has already ended.
    _connectionTimeout = 0;
    _currentState = State::Ready;
    if (completeCallback) completeCallback();
}

// The group marker is still in the returned address; the caller has to replace it.
std::string MonetisationManager::ConfigURL() const {
    Log::Info(std::string("Config URL ") + (UseDebugURLS ? "True" : "False"));
    return (UseDebugURLS ? DebugGroupURL : LiveGroupURL) + CONFIG_PATH;
}

std::string MonetisationManager::VersionURL() const { return (UseDebugURLS ? DebugGroupURL : LiveGroupURL) + VERSION_PATH; }

// ---- app lifecycle and analytics ----

void MonetisationManager::OnApplicationPause(bool paused) {
    if (paused) {
        _pausedTime = Now();
        _hasApplicationPaused = true;
        return;
    }
    // A resume without an earlier pause has no start time to measure from.
    if (!_hasApplicationPaused) return;
    CheckFilesForUpdate(nullptr);
    // Dividing by 60.0 keeps the fraction: 150 seconds are 2.5 minutes and count as a new session
    // below, while exactly 120 seconds do not.
    const double minutes = static_cast<double>(SecondsBetween(_pausedTime, Now())) / 60.0;
    Log::Info("[MM] Minutes since paused " + std::to_string(minutes));
    // Coming back while an item is displayed does not count as a new session, however long the
    // pause was.
    if (minutes > 2.0 && (_currentState == State::None || _currentState == State::Ready))
        TrackMonetisationEvent(MonetisationTrackingEvents::SESSION_START_EVENT, {});
}

void MonetisationManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        _hasApplicationLostFocus = true;
        return;
    }
    // Gaining focus for the first time is ignored. Unlike a pause, a return of focus never reports
    // a session.
    if (_hasApplicationLostFocus) CheckFilesForUpdate(nullptr);
}

void MonetisationManager::TrackMonetisationEvent(const std::string& eventName, AnalyticsParameters parameters) {
    if (!_analytics || !_analytics->CanUseAnalytics()) return;
    // The group is -1 while no settings are loaded. The parameters were taken by value, so the
    // addition below does not reach the caller's list.
    const std::string testGroup = std::to_string(_settings ? _settings->TestGroup : -1);
    parameters.emplace_back(MonetisationTrackingEvents::TEST_GROUP_PARAM, testGroup);
    Log::Info("[MM] Tracking monetisation event " + eventName + " test Group:: " + testGroup);
    // An exception from the analytics is logged and ends here, so a failed report cannot interrupt
    // the start-up or resume that sent it.
    try {
        _analytics->LogEvent(eventName, parameters);
    } catch (const std::exception& e) {
        Log::Error("•••• Track Event Error : " + eventName + " | " + e.what());
    } catch (...) {
        Log::Error("•••• Track Event Error : " + eventName + " | unknown error");
    }
}

} // namespace Orvex::MonetisationManager
