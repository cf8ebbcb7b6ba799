/*
 * Makes and shows the message panel. ShowErrorPopup turns a call away while a panel is open;
 * otherwise LoadErrorPopup builds one from the template and keeps it in ErrorPopup, and the two
 * texts are filled in before it is shown. If the panel cannot be made, the caller gets false and
 * the callback is dropped uncalled.
 */
#include "monetisation/MonetisationPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "framework/Services.h"
#include "localisation/CMS.h"

namespace Orvex::MonetisationManager {
using engine::Log;

std::string MonetisationPopup::GetText(const std::string& key) {
    if (const Brackenfold::CMS* cms = Brackenfold::Services::CMS()) return cms->GetText(key);
    Log::Warning("[MM] No text service for the message panel; it shows the key " + key);
    return key;
}

bool MonetisationPopup::ShowErrorPopup(const std::string& error_heading, const std::string& error_body,
                                       std::function<void()> closedCallback) {
    // A panel that still exists but is closed does not block; a new one takes its place in
    // ErrorPopup.
    if (const MonetisationGenericPopup* open = ErrorPopup.get(); open && !open->Closed()) return false;
    if (!LoadErrorPopup()) return false;
    MonetisationGenericPopup& popup = *ErrorPopup;
    popup.SetHeadingText(GetText(error_heading));
    popup.SetText(GetText(error_body));
    popup.Show(std::move(closedCallback));
    return true;
}

bool MonetisationPopup::LoadErrorPopup() {
    engine::Transform* canvas = transform().Find("Canvas");
    if (!canvas) {
        Log::Warning("[MM] The popup host '" + gameObject().name() + "' has no \"Canvas\" child; the panel goes under the host");
        canvas = &transform();
    }
    engine::GameObject* made = engine::scene::Instantiate(ERROR_PANEL_PATH, canvas);
    if (!made) {
        Log::Error(std::string("[MM] The message panel template ") + ERROR_PANEL_PATH + " is missing; no panel is shown");
        ErrorPopup = nullptr;
        return false;
    }
    auto* popup = made->GetComponent<MonetisationGenericPopup>();
    if (!popup) {
        Log::Error(std::string("[MM] The template ") + ERROR_PANEL_PATH +
                   " has no MonetisationGenericPopup; no panel is shown");
        // The new object already hangs under the canvas, so it has to be destroyed or it would
        // stay in the scene unused.
        engine::GameObject::Destroy(made);
        ErrorPopup = nullptr;
        return false;
    }
    ErrorPopup = popup;
    return true;
}

} // namespace Orvex::MonetisationManager
