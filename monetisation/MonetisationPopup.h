#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "monetisation/MonetisationGenericPopup.h"

#include <functional>
#include <string>

namespace Orvex::MonetisationManager {

// Host of the message panel: a scene object with a child "Canvas" that the panel is made
// under. One panel exists at a time.
class MonetisationPopup final : public engine::Behaviour {
public:
    // Shows the panel with the text service's texts of the two keys; `closedCallback` (may be null) is called
    // once when the player has closed it. False, and nothing is called, when a panel is
    // already open or the panel cannot be made.
    bool ShowErrorPopup(const std::string& error_heading, const std::string& error_body,
                        std::function<void()> closedCallback);

    // The panel while it exists.
    engine::Ref<MonetisationGenericPopup> ErrorPopup;

    static constexpr const char* ERROR_PANEL_PATH = "MM/ErrorPanel";

private:
    bool LoadErrorPopup();
    static std::string GetText(const std::string& key);
};

} // namespace Orvex::MonetisationManager
