#pragma once
#include <atomic>

#include "framework/AbstractService.h"

// The game's data service (GameService::Data).
class GameData : public Brackenfold::AbstractService {
public:
    // Whether the analytics service may be used: set once, from false to true, by the
    // analytics dependency check on its worker thread; read on the main thread.
    std::atomic<bool> CanUseAnalytics{false};

    void Setup() override {}
};
