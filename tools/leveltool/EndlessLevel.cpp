/*
 * Generates the scene of an endless bonus level as json. Build places the fixed objects, then asks
 * Module for each stretch of ground in index order, and finally adds a controller object that
 * refers to the modules by id. Module picks a feature by weight and lays ground, coins and hazards
 * around the middle of the stretch. The random draws share one generator, so the order of the
 * modules is part of the result, and a second Build on the same object would continue the sequence
 * instead of repeating it.
 */
#include "tools/leveltool/EndlessLevel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/leveltool/RegularLevel.h"
#include "tools/leveltool/SceneWriter.h"

namespace leveltool {
using json = nlohmann::json;
namespace {

// The left edge of module 0. It lies behind the hero, who starts at x 0: with a width of 20 the
// module covers -12 to 8.
constexpr double kFirstModuleX = -12;
// Module ids are this base plus the index. Build forms its references with the same sum, so the
// two have to change together.
constexpr int kModuleIdBase = 100;

// A ground piece from x0 to x1 in module coordinates, its origin in the middle of its top edge.
// The collider is shifted down by half its depth, which puts the walkable surface at y 0.
json Ground(const std::string& name, double x0, double x1) {
    return SceneWriter::Instance("Prefabs/Ground", name, (x0 + x1) / 2, 0,
                                 json::array({{{"type", "BoxCollider2D"}, {"size", SceneWriter::Vec2(x1 - x0, Heights::kGroundDepth)},
                                               {"offset", SceneWriter::Vec2(0, -Heights::kGroundDepth / 2)}},
                                              {{"type", "SpriteRenderer"}, {"size", SceneWriter::Vec2(x1 - x0, Heights::kGroundDepth)}}}));
}

} // namespace

// Hero and bonus are kept as references, so both descriptions have to outlive this object.
EndlessLevel::EndlessLevel(const HeroDescription& hero, const BonusDescription& bonus, std::uint64_t seed)
    : hero_(hero), bonus_(bonus), rng_(seed) {}

// Builds one module with x running from 0 to its width. Index 0 makes no random draw and stays
// flat.
json EndlessLevel::Module(int index) {
    const double w = bonus_.moduleWidth;
    json children = json::array();
    json pickups = json::array();
    // Counts from 0 again in each module, so coin names repeat from one module to the next.
    int coin = 0;
    auto addCoin = [&](double x, double y) {
        pickups.push_back(SceneWriter::Instance("Prefabs/Coin", "Coin" + std::to_string(coin++), x, y));
    };
    std::string feature = "none";
    if (index > 0) {
        double total = 0;
        for (auto& [n, wt] : bonus_.features) total += wt;
        // A weighted pick in key order. With Moth 1 and gap 2 the total is 3; a draw of 2.4 passes
        // Moth, leaving 1.4, which is below 2 and selects gap.
        double r = rng_.Range(0, total);
        // Stands when the loop selects nothing, for instance with weights that are all 0. The
        // empty check comes first because an empty map has no last element.
        feature = bonus_.features.empty() ? "gap" : bonus_.features.rbegin()->first;
        for (auto& [n, wt] : bonus_.features) {
            if (r < wt) { feature = n; break; }
            r -= wt;
        }
    }
    const double mid = w / 2;
    if (feature == "gap") {
        // At difficulty 0.3 the gap is 2.1 wide plus up to 0.5 at random, centred in the module.
        const double gw = 1.5 + 2.0 * bonus_.difficulty + rng_.Range(0, 0.5);
        children.push_back(Ground("GroundA", 0, mid - gw / 2));
        children.push_back(Ground("GroundB", mid + gw / 2, w));
        // The ground villains jump at shared markers just before a gap.
        children.push_back(SceneWriter::Instance("Prefabs/JumpMarker", "JumpMarker", mid - gw / 2 - 1.0, 0.5));
        addCoin(mid - 1.5, Heights::kArcSideY);
        addCoin(mid, Heights::kArcTopY);
        addCoin(mid + 1.5, Heights::kArcSideY);
    } else {
        children.push_back(Ground("Ground", 0, w));
        if (feature != "none") {
            // The feature's name is used directly as the prefab's name, so apart from "gap" each
            // key of the weights has to name a prefab.
            children.push_back(SceneWriter::Instance("Prefabs/" + feature, feature, mid, feature == "Moth" ? 1.1 : 0));
            addCoin(mid, Heights::kArcTopY);
            children.push_back(SceneWriter::Instance("Prefabs/JumpMarker", "JumpMarker", mid - 2.0, 0.5));
        }
    }
    // The rows of coins leave the middle free for the feature and its arc. At width 20 this one
    // puts coins at 1.5, 2.75, 4 and 5.25, and the next one starts at 14.
    for (double x = 1.5; x < mid - 3.5; x += 1.25) addCoin(x, Heights::kCoinY);
    for (double x = mid + 4.0; x < w - 1.0; x += 1.25) addCoin(x, Heights::kCoinY);
    if (hero_.style == Style::Flipper)  // a ceiling all along, to flip to
        children.push_back(SceneWriter::Instance(
            "Prefabs/Ceiling", "Ceiling", mid, Heights::kCeilingBottom + 1.5,
            json::array({{{"type", "BoxCollider2D"}, {"size", SceneWriter::Vec2(w, 1.5)}, {"offset", SceneWriter::Vec2(0, -0.75)}},
                         {{"type", "SpriteRenderer"}, {"size", SceneWriter::Vec2(w, 1.5)}}})));
    // Coins are gathered apart from the ground and hazards, under a child of their own.
    children.push_back({{"name", "PickUps"}, {"children", pickups}});
    // The endless controller places modules 0 and 1 and draws the others as the run goes on.
    return {{"id", kModuleIdBase + index},
            {"name", "Module" + std::to_string(index)},
            {"active", index < 2},
            {"position", SceneWriter::Vec(kFirstModuleX + w * index, 0)},
            {"components", json::array({{{"type", "LevelModule"}, {"_moduleWidth", w}}})},
            {"children", children}};
}

// Assembles the scene in a writer of its own.
json EndlessLevel::Build() {
    SceneWriter out;
    out.Place("Prefabs/SoundManager", "SoundManager", 0, 0);  // in charge before the controller starts
    out.Add({{"name", "GameManager"}, {"components", json::array({{{"type", "GameManager"}}})}});
    out.Place("Prefabs/LevelControllerEndless", "GameController", 0, 0);
    out.Add(ChapterBackground(bonus_.sky, hero_.style == Style::Flipper, true));
    out.Place(hero_.heroTemplate, "Hero", 0, Heights::kHeroY, json::array({{{"type", hero_.controller}, {"Mode", "ENDLESS"}}}));
    out.Place(bonus_.villain, "Villain", 0, bonus_.villainY);
    json modules = json::array();
    for (int i = 0; i < bonus_.modules; ++i) {
        out.Add(Module(i));
        // The references are listed in the order of the modules along the run.
        modules.push_back({{"ref", kModuleIdBase + i}});
    }
    out.Add({{"name", "EndlessLevel"},
             {"components", json::array({{{"type", "EndlessLevelController"}, {"_modules", modules}}})}});
    return out.Scene();
}

} // namespace leveltool
