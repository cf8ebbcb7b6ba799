/*
 * Ties the promotion page, the parents' gate and the promoted icon together. The page asks this
 * manager whether the server answers and hands it outside links; a link is stored, the gate is
 * shown, and the address is opened only once the gate reports a pass. Pass or fail,
 * CloseParentsGate removes the gate and brings the page back. The icon is served from persistent
 * storage and copied there from the shipped files when it cannot be loaded. Settings are read in
 * Awake, before callers get the manager from Instance.
 */
#include "crosspromotion/CrossPromotionalToolManager.h"
#include "engine/core/Json.h"

#include <filesystem>
#include <optional>

#include "crosspromotion/CrossPromotionalParentsGate.h"
#include "crosspromotion/CrossPromotionalWebViewManager.h"
#include "crosspromotion/PromoPageText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/OutsideLinks.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"

namespace Orvex::CrossPromotion {
namespace {

using engine::Log;
using engine::platform::Platform;

// The run's shutting-down flag: set when the manager is destroyed, after which no new
// manager is made. Kept by the World so that a new run (a new World) starts clear.
struct CrossPromotionRun final : engine::Subsystem {
    bool shuttingDown = false;
};

bool ShuttingDown() {
    // A run in which no manager was destroyed may have no such subsystem; that counts as not
    // shutting down.
    auto* run = engine::World::Current().FindSubsystem<CrossPromotionRun>();
    return run && run->shuttingDown;
}

// A transport failure (no answer, time-out), as opposed to an answer with any status.
bool RequestFailed(const engine::platform::HttpResult& r) {
    // An answer with an error status carries the matching text, such as status 404 with "HTTP
    // 404", and is not a transport failure. Other error texts are.
    return !r.ok && r.error != "HTTP " + std::to_string(r.status);
}

std::filesystem::path IconPath(const std::filesystem::path& root) {
    // The relative path is the same under both roots, so the persistent copy mirrors the shipped
    // one. LOCAL_PATH_TO_ICON must stay relative, because joining an absolute path would discard
    // the root.
    return root / CrossPromotionalToolManager::LOCAL_PATH_TO_ICON / CrossPromotionalToolManager::ICON_NAME;
}

} // namespace

CrossPromotionalToolManager* CrossPromotionalToolManager::Instance() {
    if (_instance || ShuttingDown()) return _instance.get();
    engine::GameObject* go = engine::GameObject::Create(OBJECT_NAME);
    go->AddComponent<CrossPromotionalToolManager>();
    // Awake fills _instance, so this return relies on Awake having run within AddComponent.
    return _instance.get();
}

void CrossPromotionalToolManager::Awake() {
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    _instance = this;
    _obj = &gameObject();
    ReadSettings();
}

void CrossPromotionalToolManager::ReadSettings() {
    auto asset = engine::assets::Resources::Load<engine::assets::TextAsset>(SETTINGS_RESOURCE);
    if (!asset) {
        Log::Error(std::string("Cross-promotion settings missing: Resources/") + SETTINGS_RESOURCE +
                   "; the page is shown from its offline copy");
        return;
    }
    auto settings = engine::ParseJson(asset->text);
    if (!settings.is_object()) {
        Log::Error(std::string("Cross-promotion settings unreadable: Resources/") + SETTINGS_RESOURCE);
        return;
    }
    // A field of the wrong type is logged and left empty; the rest is still read.
    auto text = [&](const char* key) -> std::string {
        auto it = settings.find(key);
        // A missing or null key is silently left empty; only a value of the wrong type is logged.
        if (it == settings.end() || it->is_null()) return {};
        if (it->is_string()) return it->get<std::string>();
        Log::Error(std::string("Cross-promotion settings: \"") + key + "\" is not a text in Resources/" +
                   SETTINGS_RESOURCE + "; it is left empty");
        return {};
    };
    BaseServerURL = text("BaseServerURL");
    _appIdentifier = text("AppIdentifier");
}

void CrossPromotionalToolManager::Update() {
    // Runs every frame, also when no page is open; the web view manager's Close ignores calls
    // without a page or during closing.
    if (engine::input::Input::GetBackKeyDown()) CrossPromotionalWebViewManager::Close();
}

void CrossPromotionalToolManager::OnDestroy() {
    // GetSubsystem is used here, not FindSubsystem, because the flag has to be recorded even if
    // nothing asked for it before. Code that calls Instance during teardown then does not bring a
    // new manager to life.
    engine::World::Current().GetSubsystem<CrossPromotionRun>().shuttingDown = true;
}

void CrossPromotionalToolManager::Setup(PromotionalToolPlatform platform, const std::string& moreAppsText,
                                        const std::string& parentsGateText) {
    _platform = platform;
    _moreAppsText = moreAppsText;
    // ShowParentsGate copies this text into the gate it makes, so a later Setup does not change a
    // gate that is already open.
    _parentsGateBodyText = parentsGateText;
}

// --- the page ---

void CrossPromotionalToolManager::OpenWebview(std::function<void()> onWebviewOpened) {
    // Raised on the request, before the server is probed, so listeners hear it even if the page
    // never appears. onWebviewOpened is the signal that the page has loaded.
    PromoToolOpened.Raise();
    engine::Ref<CrossPromotionalToolManager> self(this);
    CrossPromotionalWebViewManager::Open(GetWebviewURL(), _platform, std::move(onWebviewOpened), [self] {
        if (self) self->WebViewClosed();
    });
}

void CrossPromotionalToolManager::WebViewClosed() { PromoToolClosed.Raise(); }

std::string CrossPromotionalToolManager::GetWebviewURL() const {
    return PromoPageText::JoinPath(BaseServerURL, PATH_TO_WEBVIEW);
}

std::string CrossPromotionalToolManager::GetMyBundleID(bool allowOverride) const {
    // An empty override counts as unset, and the identifier from the settings is used.
    if (allowOverride && !OverrideBundleID.empty()) return OverrideBundleID;
    return _appIdentifier;
}

std::string CrossPromotionalToolManager::GetMyLocale() const { return Platform::Android().GetLanguage(); }

bool CrossPromotionalToolManager::Showing() const { return CrossPromotionalWebViewManager::Showing(); }

void CrossPromotionalToolManager::CheckIfOffline(OfflineCallback callback) { StartCoroutine(Probe(std::move(callback))); }

engine::Coroutine CrossPromotionalToolManager::Probe(OfflineCallback callback) {
    // No page server is set (or only a placeholder): nothing leaves the machine, and the
    // offline copy is shown.
    if (engine::platform::IsPlaceholderAddress(BaseServerURL)) {
        Log::Info("Cross-promotion: no page server is set (" + (BaseServerURL.empty() ? std::string("empty") : BaseServerURL) +
                  "); the offline copy is shown");
        if (callback) callback(false, false);
        co_return;
    }
    // The slot is shared between this coroutine and the HTTP callback, so an answer that arrives
    // after the coroutine has ended still has a valid place to go.
    auto answer = std::make_shared<std::optional<engine::platform::HttpResult>>();
    Platform::Http().Get(GetWebviewURL(), ProbeTimeoutSeconds,
                         [answer](const engine::platform::HttpResult& r) { *answer = r; });
    // A frame loop, not WaitUntil: a condition that owns a shared_ptr, built inside the
    // co_await expression, is released twice by this compiler.
    while (!answer->has_value()) co_await engine::NextFrame();
    const engine::platform::HttpResult& r = **answer;
    if (!callback) co_return;
    // The order of these tests matters. Failure comes first, since a failed request may have no
    // body and would pass for an empty page. An empty body then outranks the status: a 404 without
    // a body reports (true, true), a 404 with one reports (false, false), which leads to the
    // offline copy.
    if (RequestFailed(r)) callback(false, false);
    else if (r.body.empty()) callback(true, true);
    else callback(r.status >= 200 && r.status < 400, false);
}

// --- the parents' gate ---

CrossPromotionalParentsGate* CrossPromotionalToolManager::ParentsGate() const { return _parentsGate.get(); }

void CrossPromotionalToolManager::ShowParentsGate() {
    // One gate at a time: the old one fades out on its own, its listeners already detached, so it
    // cannot answer for the new gate. No failure event is raised for it.
    if (auto* open = _parentsGate.get()) open->Close();
    _parentsGate.reset();
    engine::GameObject* go = engine::scene::Instantiate(GATE_TEMPLATE);
    CrossPromotionalParentsGate* gate = go ? go->GetComponent<CrossPromotionalParentsGate>() : nullptr;
    if (!gate) {
        Log::Error(std::string("The parents' gate template ") + GATE_TEMPLATE +
                   " is missing or has no gate; the link is not opened");
        if (go) engine::GameObject::Destroy(go);
        // Treated as a failed gate, so listeners are told and the page, which slid away for the
        // link, comes back.
        CloseParentsGate(true);
        return;
    }
    _parentsGate = gate;
    // SetText writes into the body text that the gate's Awake looks up; before Awake it would do
    // nothing.
    gate->SetText(_parentsGateBodyText);
}

void CrossPromotionalToolManager::OpenExternalLink(const std::string& url) {
    _cachedExternalURL = url;
    // The address waits here until CompletedParentsGate; showing the gate without a pending link
    // opens nothing.
    _openExternalLink = true;
    ShowParentsGate();
}

void CrossPromotionalToolManager::OpenInAppStore(const std::string&) {
    _openInAppStore = true;
    ShowParentsGate();
}

void CrossPromotionalToolManager::CloseParentsGate(bool failed) {
    if (auto* gate = _parentsGate.get()) gate->Close();
    // The reference is dropped before the event is raised, so a listener that shows a new gate
    // does not have it forgotten here.
    _parentsGate.reset();
    if (failed) ParentsGateFailed.Raise();
    // Called for a failure as well as a pass: the page returns in both cases. With no page open
    // the call does nothing.
    CrossPromotionalWebViewManager::ParentsGateCompleted();
}

void CrossPromotionalToolManager::CompletedParentsGate() {
    CloseParentsGate(false);
    // The stored address and flags are cleared only at the end, so listeners of this event can
    // still read what was pending.
    ParentsGateCompleted.Raise();
    if (!_openInAppStore && _openExternalLink) {
        if (PromoPageText::HasControlCharacters(_cachedExternalURL))
            Log::Warning("Outside link refused (control characters in the address)");
        else
            engine::platform::OpenOutsideLink(_cachedExternalURL);
    }
    _cachedExternalURL.clear();
    _openInAppStore = false;
    _openExternalLink = false;
}

// --- the promoted icon ---

std::shared_ptr<engine::render::Sprite> CrossPromotionalToolManager::LoadIcon() const {
    const auto path = IconPath(engine::Paths::PersistentDataDir());
    std::error_code ec;
    // A missing file is the normal state before the first copy and is not logged. The error_code
    // overload reports trouble as false instead of throwing.
    if (!std::filesystem::exists(path, ec)) return nullptr;
    std::optional<std::string> bytes = engine::ReadFile(path);
    if (!bytes) {
        Log::Error("Promoted icon could not be read: " + path.string());
        return nullptr;
    }
    auto sprite = engine::render::Sprite::Decode(std::vector<char>(bytes->begin(), bytes->end()), "", "PromotedIcon");
    if (!sprite) Log::Error("Promoted icon is not a readable picture: " + path.string() + "; copying it again");
    return sprite;
}

void CrossPromotionalToolManager::GetPromotedIcon(IconCallback callback) {
    // Only the latest callback is kept: a second request during a copy replaces the first one's
    // callback. It also stays stored afterwards, so a later SaveIconToDisk calls it again.
    _promotedIconDownloadedCallback = std::move(callback);
    if (auto icon = LoadIcon()) {
        // With a loadable icon the callback runs before GetPromotedIcon returns; otherwise it
        // waits for the copy, and it is not called if the copy fails.
        if (_promotedIconDownloadedCallback) _promotedIconDownloadedCallback(icon);
        return;
    }
    if (!_iconCopyRunning) StartCoroutine(CopyShippedIcon());
}

engine::Coroutine CrossPromotionalToolManager::CopyShippedIcon() {
    _iconCopyRunning = true;
    co_await engine::NextFrame();
    // The flag only has to cover the wait, as the rest runs without suspending. Clearing it here
    // also means that a failed read cannot leave it set and block later copies.
    _iconCopyRunning = false;
    const auto source = IconPath(engine::Paths::StreamingAssetsDir());
    std::optional<std::string> bytes = engine::ReadFile(source);
    if (!bytes) {
        Log::Error("Shipped promoted icon could not be read: " + source.string());
        co_return;
    }
    SaveIconToDisk(std::vector<char>(bytes->begin(), bytes->end()));
}

void CrossPromotionalToolManager::SaveIconToDisk(const std::vector<char>& bytes) {
    const auto path = IconPath(engine::Paths::PersistentDataDir());
    if (!engine::WriteFileAtomic(path, std::string_view(bytes.data(), bytes.size()))) return;
    // The icon is read back from disk and decoded, so the callback gets a sprite only if the
    // stored file is usable.
    if (auto icon = LoadIcon(); icon && _promotedIconDownloadedCallback) _promotedIconDownloadedCallback(icon);
}

bool CrossPromotionalToolManager::DoesIconExist() const {
    std::error_code ec;
    // A shipped icon counts too, since GetPromotedIcon can copy it into persistent storage.
    return std::filesystem::exists(IconPath(engine::Paths::PersistentDataDir()), ec) ||
           std::filesystem::exists(IconPath(engine::Paths::StreamingAssetsDir()), ec);
}

// The icon list is {locale: {bundle key: entry}}. Within the locale an exact bundle key wins,
// else the first key the bundle identifier contains. The preferences remember whether the
// last match was exact; switching between exact and contained matches resets the stored
// version to 0. Entries are {"url", "version"}, except under "default", where the entry is
// the address itself.
bool CrossPromotionalToolManager::SearchForMatchingBundleIDandLocale(const nlohmann::ordered_json& obj,
                                                                     const std::string& locale,
                                                                     const std::string& bundleID,
                                                                     std::string& iconURL, float& version) {
    version = 0;
    auto& prefs = Platform::Prefs();
    // The contains tests must precede the lookups: operator[] on a const JSON object has undefined
    // behaviour for a missing key.
    if (obj.is_object() && obj.contains(locale) && obj[locale].is_object()) {
        const auto& bundles = obj[locale];
        const nlohmann::ordered_json* entry = nullptr;
        if (bundles.contains(bundleID)) {
            entry = &bundles[bundleID];
            const int before = prefs.GetInt(PREVIOUSLY_USED_SPECIFIC_ICON_KEY);
            prefs.SetInt(PREVIOUSLY_USED_SPECIFIC_ICON_KEY, 1);
            // Only a switch from contained to exact resets the stored version; repeated exact
            // matches keep it. The loop below does the same in the other direction.
            if (before == 0) prefs.SetFloat(VERSION_SAVE_KEY, 0);
        } else {
            for (auto it = bundles.begin(); it != bundles.end(); ++it) {
                // The key must occur inside the identifier, not the reverse: "com.example.game"
                // matches "com.example.game.free". ordered_json keeps the list's own order, so the
                // earliest listed key wins over a longer, later one.
                if (bundleID.find(it.key()) == std::string::npos) continue;
                entry = &it.value();
                const int before = prefs.GetInt(PREVIOUSLY_USED_SPECIFIC_ICON_KEY);
                prefs.SetInt(PREVIOUSLY_USED_SPECIFIC_ICON_KEY, 0);
                if (before == 1) prefs.SetFloat(VERSION_SAVE_KEY, 0);
                break;
            }
        }
        if (entry) {
            if (bundleID != "default") {
                const auto& v = entry->is_object() ? entry->value("version", nlohmann::ordered_json()) : nlohmann::ordered_json();
                if (v.is_number()) version = v.get<float>();
                else if (v.is_string()) {
                    // The version may be given as text: "1.5" becomes 1.5, while "abc" makes stof
                    // throw and leaves 0.
                    try { version = std::stof(v.get<std::string>()); } catch (...) { version = 0; }
                }
                const auto u = entry->is_object() ? entry->value("url", nlohmann::ordered_json()) : nlohmann::ordered_json();
                iconURL = u.is_string() ? u.get<std::string>() : std::string();
            } else {
                iconURL = entry->is_string() ? entry->get<std::string>() : entry->dump();
            }
            // True means that an entry was found, not that it has an address: without a textual
            // "url" the address is empty, so callers must check iconURL as well.
            return true;
        }
    }
    iconURL.clear();
    return false;
}

} // namespace Orvex::CrossPromotion
