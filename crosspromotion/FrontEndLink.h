#pragma once

namespace Orvex::CrossPromotion {

// Connects the front end's CrossPromotionLink to the tool: its Setup configures the tool
// manager, and the manager's PromoToolOpened and PromoToolClosed are raised on the link's
// events. Called from Register().
void ConnectFrontEndLink();

} // namespace Orvex::CrossPromotion
