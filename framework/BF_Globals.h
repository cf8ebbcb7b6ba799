#pragma once
#include "engine/core/Component.h"
#include "framework/BF_BuildSettings.h"

namespace Brackenfold {

// Global build values, used only through its static members.
class BF_Globals : public engine::Behaviour {
public:
    // Written by AppLoader and BF_BuildSettings (always iOS); read by nothing.
    static inline BF_BuildPlatforms PLATFORM_ID = BF_BuildPlatforms::iOS;
    static inline BF_BuildOptions BUILD_OPTIONS;
    static inline int LOCALE_ID = 0;

    static constexpr const char* CONFIG_XML_PATH = "/Resources/Localised/Data/config.xml";
    static constexpr int DEFAULT_LAYER = 0;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr int NUM_PROFILES = 3;
    static constexpr int SORTING_LAYER_DEFAULT = 0;
    static constexpr int SORTING_LAYER_UI = 1;
    static constexpr int SORTING_LAYER_POPUP = 2;
    static constexpr int LOCALE_ID_EN = 0;
    // The app's in-house code: its identifier and its photo-album name.
    static constexpr const char* APP_ID = "BFRUN";
    static constexpr const char* ALBUM_NAME = "BFRUN";

    // True only inside the engine's editor, which this engine does not have.
    static bool TEST_MODE() { return false; }
};

} // namespace Brackenfold
