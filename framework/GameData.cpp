#include "framework/GameData.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "localisation/UIConfig.h"

std::shared_ptr<const ::UIConfig> GameData::UIConfig() {
    if (!_uiConfigLoaded) {
        _uiConfigLoaded = true;
        _uiConfig = engine::assets::Resources::Load<::UIConfig>(::UIConfig::RESOURCE_PATH);
        if (!_uiConfig) engine::Log::Error(std::string("No interface font presets at ") + ::UIConfig::RESOURCE_PATH);
    }
    return _uiConfig;
}
