#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "crosspromotion/PromotionalToolPlatform.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "framework/MulticastEvent.h"

namespace engine { class GameObject; }
namespace engine::render { class Sprite; }

namespace Orvex::CrossPromotion {

class CrossPromotionalParentsGate;

// The "more apps" tool: one manager for the whole run, made on first use of Instance() and
// kept across scene loads. Opens the promotion page, guards the page's outside links with
// the parents' gate and hands out the promoted icon.
class CrossPromotionalToolManager final : public engine::Behaviour {
public:
    using ToolEvent = Brackenfold::MulticastEvent<>;
    using IconCallback = std::function<void(std::shared_ptr<engine::render::Sprite>)>;
    using OfflineCallback = std::function<void(bool online, bool emptyPage)>;

    static constexpr const char* LOCAL_PATH_TO_ICON = "Orvex/CrossPromotionalTool/";
    static constexpr const char* ICON_NAME = "icon.png";
    static constexpr const char* PATH_TO_WEBVIEW = "html/index.html";
    static constexpr const char* VERSION_SAVE_KEY = "Orvex.CrossPromoTool.VersionNumber";
    static constexpr const char* PREVIOUSLY_USED_SPECIFIC_ICON_KEY = "Orvex.CrossPromoTool.SpecificIconUsed";
    static constexpr const char* PATH_TO_PROMOTED_ICON = "promotionalIcons.js";
    static constexpr const char* NEXT_UPDATE_TIME_KEY = "Orvex.CrossPromoTool.NextAllowedUpdate";
    static constexpr const char* LAST_OPENED_TIME_KEY = "Orvex.CrossPromoTool.LastOpenedTime";
    static constexpr const char* OBJECT_NAME = "CrossPromotionalToolManager";
    static constexpr const char* GATE_TEMPLATE = "CrossPromotionalTool/ParentsGate";
    // {"BaseServerURL": "...", "AppIdentifier": "..."}: where the page server lives and the
    // identifier the server knows this app by.
    static constexpr const char* SETTINGS_RESOURCE = "CrossPromotionalTool/ToolSettings";

    ToolEvent ParentsGateCompleted;
    ToolEvent ParentsGateFailed;
    ToolEvent PromoToolOpened;
    ToolEvent PromoToolClosed;

    // The URL of the root folder of the Cross Promotional Tool (from the settings resource).
    std::string BaseServerURL;
    // The Bundle ID you want to override the actual app bundle ID with.
    std::string OverrideBundleID;
    // How long the online probe waits for the page server.
    double ProbeTimeoutSeconds = 10;

    // The manager, made when there is none; null once the tool is shutting down.
    static CrossPromotionalToolManager* Instance();

    void Setup(PromotionalToolPlatform platform, const std::string& moreAppsText, const std::string& parentsGateText);
    void GetPromotedIcon(IconCallback callback);
    void OpenWebview(std::function<void()> onWebviewOpened);
    void WebViewClosed();
    std::string GetWebviewURL() const;
    std::string GetMyBundleID(bool allowOverride) const;
    std::string GetMyLocale() const;
    const std::string& GetMoreAppsText() const { return _moreAppsText; }
    // Probes the page server: (false, false) when the request failed, (true, true) for an
    // empty answer, else online when the status is 200 to 399.
    void CheckIfOffline(OfflineCallback callback);
    void ShowParentsGate();
    void OpenExternalLink(const std::string& url);
    void OpenInAppStore(const std::string& appID);
    void CompletedParentsGate();
    void CloseParentsGate(bool failed);
    bool Showing() const;
    void SaveIconToDisk(const std::vector<char>& bytes);
    bool DoesIconExist() const;
    // Looks `locale` and then `bundleID` up in {locale: {bundle key: entry}}; see the .cpp.
    static bool SearchForMatchingBundleIDandLocale(const nlohmann::ordered_json& obj, const std::string& locale,
                                                   const std::string& bundleID, std::string& iconURL, float& version);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // State, for the panels and tests.
    const std::string& ParentsGateBodyText() const { return _parentsGateBodyText; }
    PromotionalToolPlatform Platform() const { return _platform; }
    CrossPromotionalParentsGate* ParentsGate() const;
    const std::string& CachedExternalURL() const { return _cachedExternalURL; }
    bool ExternalLinkPending() const { return _openExternalLink; }
    bool InAppStorePending() const { return _openInAppStore; }

private:
    engine::Coroutine Probe(OfflineCallback callback);
    engine::Coroutine CopyShippedIcon();
    // The persistent icon as a sprite; null (logged when it exists but is unreadable).
    std::shared_ptr<engine::render::Sprite> LoadIcon() const;
    void ReadSettings();

    static inline engine::Ref<CrossPromotionalToolManager> _instance;
    static inline engine::Ref<engine::GameObject> _obj;

    std::string _parentsGateBodyText;
    std::string _moreAppsText;
    PromotionalToolPlatform _platform = PromotionalToolPlatform::iOS;
    bool _openInAppStore = false;
    std::string _cachedExternalURL;
    bool _openExternalLink = false;
    engine::Ref<CrossPromotionalParentsGate> _parentsGate;
    IconCallback _promotedIconDownloadedCallback;
    std::string _appIdentifier;
    bool _iconCopyRunning = false;
};

} // namespace Orvex::CrossPromotion
