#include "framework/GameData.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "localisation/UIConfig.h"

std::shared_ptr<const ::UIConfig> GameData::UIConfig() {
    if (!_uiConfig) {
        _uiConfig = engine::assets::Resources::Load<::UIConfig>(::UIConfig::RESOURCE_PATH);
        // Not found: the next read tries again; the miss is logged once.
        if (!_uiConfig && !_uiConfigMissLogged) {
            _uiConfigMissLogged = true;
            engine::Log::Error(std::string("No interface font presets at ") + ::UIConfig::RESOURCE_PATH);
        }
    }
    return _uiConfig;
}
