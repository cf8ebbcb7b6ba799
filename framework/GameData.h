#pragma once
#include <atomic>
#include <memory>

#include "framework/AbstractService.h"

class UIConfig;

// The game's data service (GameService::Data).
class GameData : public Brackenfold::AbstractService {
public:
    // Whether the analytics service may be used: set once, from false to true, by the
    // analytics dependency check on its worker thread; read on the main thread.
    std::atomic<bool> CanUseAnalytics{false};

    void Setup() override {}

    // The interface font presets "UI/UIConfig", loaded on first use and kept; null when the
    // asset is missing or unreadable (logged once), and the next read tries again.
    std::shared_ptr<const ::UIConfig> UIConfig();

private:
    std::shared_ptr<const ::UIConfig> _uiConfig;
    bool _uiConfigMissLogged = false;
};
