#pragma once

#include <array>
#include <string_view>

// The game's sound names. Each name is also the clip's asset name in the "sounds"
// bundle and its resource path, so callers pass these and never spell a clip by hand.
class Sounds final {
public:
    static constexpr std::string_view Gameplay_Loop = "Gameplay_Loop";
    static constexpr std::string_view Grapplo_destruct_brick = "Grapplo_destruct_brick";
    static constexpr std::string_view Grapplo_destruct_metal = "Grapplo_destruct_metal";
    static constexpr std::string_view Health = "Health";
    static constexpr std::string_view IntroScreen_LevelSelect = "IntroScreen_LevelSelect";
    static constexpr std::string_view Jump = "Jump";
    static constexpr std::string_view Magnet_v1 = "Magnet_v1";
    static constexpr std::string_view Moth = "Moth";
    static constexpr std::string_view Multiplier = "Multiplier";
    static constexpr std::string_view OrbCollect_3 = "OrbCollect_3";
    static constexpr std::string_view Power_UP_Swiftail = "Power_UP_Swiftail";
    static constexpr std::string_view Power_UP_Grappo = "Power_UP_Grappo";
    static constexpr std::string_view Power_UP_Skywynt = "Power_UP_Skywynt";
    static constexpr std::string_view RareAmulet_Pickup = "RareAmulet_Pickup";
    static constexpr std::string_view Shield = "Shield";
    static constexpr std::string_view Splats_alt = "Splats_alt";
    static constexpr std::string_view Tada = "Tada";
    static constexpr std::string_view UI_Interface = "UI_Interface";
    static constexpr std::string_view stink_spray = "stink_spray";
    static constexpr std::string_view thud = "thud";
    static constexpr std::string_view ui_music = "ui_music";

    // Every name above, in table order; the path table and the content tools read this.
    static constexpr std::array<std::string_view, 21> ALL = {
        Gameplay_Loop, Grapplo_destruct_brick, Grapplo_destruct_metal, Health,
        IntroScreen_LevelSelect, Jump, Magnet_v1, Moth, Multiplier, OrbCollect_3,
        Power_UP_Swiftail, Power_UP_Grappo, Power_UP_Skywynt, RareAmulet_Pickup, Shield,
        Splats_alt, Tada, UI_Interface, stink_spray, thud, ui_music,
    };
};
