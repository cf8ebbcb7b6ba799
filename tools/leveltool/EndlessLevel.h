#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

#include "tools/leveltool/LevelDescription.h"
#include "tools/leveltool/Rng.h"

namespace leveltool {

// A bonus level: an endless run over a pool of recycled ground modules, with a villain
// running ahead. Module 0 is flat and safe; the others carry a gap or a hazard each.
class EndlessLevel {
public:
    EndlessLevel(const HeroDescription& hero, const BonusDescription& bonus, std::uint64_t seed);
    nlohmann::json Build();

private:
    nlohmann::json Module(int index);

    const HeroDescription& hero_;
    const BonusDescription& bonus_;
    Rng rng_;
};

} // namespace leveltool
