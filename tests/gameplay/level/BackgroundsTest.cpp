/*
 * Loads small level scenes and moves the camera through them to check the scrolling backgrounds,
 * clouds, sky colour and sliding layers. The fixture builds a background root that follows the
 * camera, with one layer whose children are a row of picture tiles. As the camera moves, the
 * scrollers reuse those few tiles for new places in the row, called slots here, and a history
 * remembers the picture of each slot. The tests read that history and the tiles directly, and the
 * final one feeds in faulty layouts that must be logged without upsetting movement.
 */
#include <cmath>
#include <map>

#include "engine/assets/Resources.h"
#include "gameplay/backgrounds/BackgroundClouds.h"
#include "gameplay/backgrounds/BackgroundGroupScroller.h"
#include "gameplay/backgrounds/BackgroundGroupScrollerEndless.h"
#include "gameplay/backgrounds/BackgroundParallaxGrapplo.h"
#include "tests/gameplay/level/LevelFixture.h"

namespace leveltest {
namespace {

using engine::render::Sprite;
using engine::render::SpriteRenderer;

class BackgroundTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        for (const char* p : {"backgrounds/dawn", "backgrounds/day", "backgrounds/dusk", "backgrounds/night",
                              "level/stage_end", "backgrounds/clouds_dawn_1", "backgrounds/clouds_night_1"})
            UsePicture(p);
        // A cloud is made from a template resource; this one has a single sprite, which lets the
        // cloud test recognise it.
        WriteResource("Clouds/Dawn.json",
                      json{{"object", {{"name", "Cloud"},
                                       {"components", {{{"type", "SpriteRenderer"}, {"sprite", "backgrounds/clouds_dawn_1"}}}}}}}
                          .dump());
    }
    // A background root that rides with the camera, holding one layer of `tiles` tile children.
    static json Background(json layer, int tiles, const char* colour = "DAWN") {
        // Places the tiles side by side from local x 0, one TileSize apart: 0, 11.7, 23.4 and so
        // on. The size is read from the layer's first component, with 11.7 used when the scene
        // gives none.
        json children = json::array();
        for (int i = 0; i < tiles; ++i)
            children.push_back({{"name", "Tile" + std::to_string(i)},
                                {"position", {layer["components"][0].value("TileSize", 11.7) * i, 0, 0}},
                                {"components", {{{"type", "SpriteRenderer"}}}}});
        layer["children"] = children;
        return {{"name", "Background"},
                {"position", {0, 0, 20}},
                {"components", {{{"type", "BackgroundCameraChase"}}, {{"type", "BackgroundColour"}, {"Colour", colour}}}},
                {"children", {layer}}};
    }
    // The scroller has to come first in the component list, because Background reads TileSize from
    // entry 0; further components follow it.
    static json Layer(json scroller, json more = json::array()) {
        json comps = json::array({scroller});
        for (auto& c : more) comps.push_back(c);
        return {{"name", "Layer"}, {"position", {-12, -5, 20}}, {"components", comps}};
    }
    // Shifts the camera and runs one frame, so the layers have reacted by the time it returns.
    void MoveCamera(float dx) {
        auto& t = MainCamera()->transform();
        t.SetPosition(t.position() + engine::Vector3{dx, 0, 0});
        Frames(1);
    }
    // Tests compare the returned pointers, relying on Resources giving the same object for the
    // same path.
    static std::shared_ptr<Sprite> Picture(const char* path) { return engine::assets::Resources::Load<Sprite>(path); }

    // Every tile's picture is its slot's remembered one, and the row covers the view.
    template <class S>
    void ExpectConsistent(const S& layer, std::map<int, const Sprite*>& seen) {
        // Half the view's width: a half height of 5 at 16:9 gives about 8.89 units on either side
        // of the camera.
        const float half = 5.f * 16.f / 9.f, camX = MainCamera()->transform().position().x;
        float lo = 1e9f, hi = -1e9f;
        for (size_t i = 0; i < layer._tileObjects.size(); ++i) {
            const auto* tile = layer._tileObjects[i].get();
            // A tile's slot is its local x in whole tile sizes. The 0.001 absorbs rounding:
            // 35.0999 / 11.7 falls just below 3 and would otherwise count as slot 2. Positions
            // left of the origin count as slot 0.
            const int slot = std::max(0, static_cast<int>(std::floor(tile->localPosition().x / layer.TileSize + 0.001f)));
            const Sprite* shown = layer._tileSprites[i]->sprite.get();
            // Inserts just the first picture seen for a slot; later visits get the stored entry
            // back and are compared with it. The caller keeps the map across frames, which makes
            // this a check over time.
            auto [it, fresh] = seen.emplace(slot, shown);
            EXPECT_EQ(it->second, shown) << "slot " << slot << " changed its picture";
            lo = std::min(lo, tile->position().x);
            // A tile's position is its left edge, so its right edge lies one TileSize further on.
            hi = std::max(hi, tile->position().x + layer.TileSize);
        }
        EXPECT_LE(lo, camX - half);
        EXPECT_GE(hi, camX + half);
    }
};

TEST_F(BackgroundTest, RegularLayerHasASlotPerTileUpToTheSensorWithStartAndEndPictures) {
    // Sensor at 200 scaled by 0.5, layer at -12: n = ceil(112 / 11.7) = 10 slots past slot 0.
    Load({Camera(), Marker("End", 200, 0, "StageEndSensor"),
          Background(Layer({{"type", "BackgroundGroupScroller"}, {"ScrollOffset", 0.5}, {"TileSize", 11.7},
                            {"Tiles", {"backgrounds/dawn", "backgrounds/day", "backgrounds/dusk"}},
                            {"StartTile", "backgrounds/night"}, {"EndTile", "level/stage_end"}}),
                     4)});
    auto* layer = Find<BackgroundGroupScroller>("Layer");
    ASSERT_NE(layer, nullptr);
    // Slots 0 to 10 make eleven entries.
    ASSERT_EQ(layer->_tileHistory.size(), 11u);
    // The start picture goes into slot 1, not slot 0, and the end picture into the last slot.
    EXPECT_EQ(layer->_tileHistory[1], Picture("backgrounds/night"));
    EXPECT_EQ(layer->_tileHistory[10], Picture("level/stage_end"));
    for (int slot : {0, 2, 5, 8})
        EXPECT_NE(layer->_tileHistory[slot], Picture("level/stage_end")) << slot;
    // The layer is moved so that its last slot is centred on the scaled sensor: 100 - 117 - 5.85 =
    // -22.85. Slot 10 then begins at 94.15 and has its middle at 100.
    EXPECT_NEAR(Position("Layer").x, 100 - 11.7f * 10 - 11.7f / 2, 1e-3f);
    ASSERT_EQ(layer->_tileObjects.size(), 4u);
    // The tiles are still in their starting places, so tile 1 stands in slot 1 and shows that
    // slot's picture.
    EXPECT_EQ(layer->_tileSprites[1]->sprite, Picture("backgrounds/night"));
}

TEST_F(BackgroundTest, TilesWrapBothWaysAndASlotShowsTheSamePictureWhenItComesBack) {
    Load({Camera(), Marker("End", 400, 0, "StageEndSensor"),
          Background(Layer({{"type", "BackgroundGroupScroller"}, {"ScrollOffset", 0.5},
                            {"Tiles", {"backgrounds/dawn", "backgrounds/day", "backgrounds/dusk", "backgrounds/night"}}}),
                     4)});
    auto* layer = Find<BackgroundGroupScroller>("Layer");
    // A regular layer fixes its slots when it loads; the count is taken now to show that scrolling
    // adds none.
    const size_t slots = layer->_tileHistory.size();
    std::map<int, const Sprite*> seen;
    // 400 frames of 0.5 take the camera 200 units to the right, and the second loop brings it back
    // over the same ground.
    for (int f = 0; f < 400; ++f) {
        MoveCamera(0.5f);
        ExpectConsistent(*layer, seen);
    }
    EXPECT_GE(seen.size(), 10u) << "the row has moved on through many slots";
    for (int f = 0; f < 400; ++f) {
        MoveCamera(-0.5f);
        // The map from the outward run is used again, so a slot that returns with another picture
        // fails.
        ExpectConsistent(*layer, seen);
    }
    EXPECT_EQ(layer->_tileHistory.size(), slots) << "no slot beyond the sensor was reached";
}

TEST_F(BackgroundTest, EndlessLayerNeverShowsTheLastPictureAndGrowsItsHistory) {
    Load({Camera(), Background(Layer({{"type", "BackgroundGroupScrollerEndless"}, {"ScrollOffset", 1},
                                      {"Tiles", {"backgrounds/dawn", "backgrounds/day", "level/stage_end"}}}),
                               3)});
    auto* layer = Find<BackgroundGroupScrollerEndless>("Layer");
    ASSERT_NE(layer, nullptr);
    // With no stage end to count slots up to, the history starts empty and is filled as tiles
    // reach new slots.
    EXPECT_TRUE(layer->_tileHistory.empty());
    std::map<int, const Sprite*> seen;
    for (int f = 0; f < 600; ++f) {
        MoveCamera(0.5f);
        // The last entry of Tiles is kept out of the endless row. The assertion stops at the first
        // frame that shows it.
        for (auto& sr : layer->_tileSprites) ASSERT_NE(sr->sprite, Picture("level/stage_end"));
        ExpectConsistent(*layer, seen);
    }
    // The camera has gone 300 units, about 25 tiles of 11.7, so more than 20 slots must have been
    // filled.
    EXPECT_GT(layer->_tileHistory.size(), 20u);
}

TEST_F(BackgroundTest, CloudsFillTheLayerUpToTheEndWithinTheirRanges) {
    Load({Camera(), Marker("End", 300, 0, "StageEndSensor"),
          Background(Layer({{"type", "BackgroundGroupScroller"}, {"Tiles", {"backgrounds/dawn"}}},
                           {{{"type", "BackgroundClouds"}, {"CloudsDawn", {"Clouds/Dawn"}}, {"CloudsNight", json::array()}}}),
                     3)});
    auto& layer = engine::GameObject::Find("Layer")->transform();
    std::vector<float> xs;
    for (engine::Transform* child : layer.children()) {
        // Clouds are children of the same layer as the tiles; searching for "Tile" at position 0
        // is a prefix test that leaves the clouds.
        if (child->gameObject().name().rfind("Tile", 0) == 0) continue;
        const engine::Vector3 p = child->position();
        xs.push_back(p.x);
        EXPECT_GE(p.y, 3.5f);
        EXPECT_LE(p.y, 10.f);
        EXPECT_GE(child->localScale().x, 0.5f);
        EXPECT_LE(child->localScale().x, 0.8f);
        auto* sr = child->gameObject().GetComponent<SpriteRenderer>();
        // The negative order draws clouds behind sprites of order 0 in the same sorting layer.
        EXPECT_EQ(sr->sortingOrder, -1);
        EXPECT_EQ(sr->sprite, Picture("backgrounds/clouds_dawn_1"));
    }
    // Stops before front() and back() could be used on an empty list. With gaps of at most 20,
    // reaching 280 takes at least 14 clouds, so 10 is a loose bound.
    ASSERT_GE(xs.size(), 10u);
    EXPECT_GE(xs.front(), 10.f);
    EXPECT_LE(xs.front(), 20.f);
    // Gaps are measured between neighbours in child order, so the clouds must be added from left
    // to right. The 1e-3 allows for rounding in the positions.
    for (size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GE(xs[i] - xs[i - 1], 10.f - 1e-3f);
        EXPECT_LE(xs[i] - xs[i - 1], 20.f + 1e-3f);
    }
    EXPECT_LT(xs.back(), 300.f);
    // Placing ends when the next cloud would pass 300. As a step is at most 20, the last one
    // cannot lie before 280.
    EXPECT_GE(xs.back(), 280.f);
}

TEST_F(BackgroundTest, SkyColourByTimeOfDay) {
    struct Case { const char* colour; engine::Color expected; };
    // Dawn and dusk share this sky. The channels are written as 0 to 255 values and divided, as
    // the engine's colours run from 0 to 1.
    const engine::Color day{164 / 255.f, 176 / 255.f, 252 / 255.f, 1};
    for (Case c : {Case{"NIGHT", {135 / 255.f, 125 / 255.f, 247 / 255.f, 1}}, Case{"DAWN", day}, Case{"DUSK", day},
                   Case{"MOON", {11 / 255.f, 19 / 255.f, 53 / 255.f, 1}}}) {
        Load({Camera(), {{"name", "Sky"}, {"components", {{{"type", "BackgroundColour"}, {"Colour", c.colour}}}}}});
        // The sky is the camera's background colour, read from the camera of the scene just
        // loaded.
        const engine::Color got = MainCamera()->backgroundColor;
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.colour;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.colour;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.colour;
        EXPECT_FLOAT_EQ(got.a, 1.f) << c.colour;
    }
}

TEST_F(BackgroundTest, GrapploLayersSlideOnceOverTheLevelByDepth) {
    Load({Camera(), Marker("End", 100, 0, "StageEndSensor"),
          {{"name", "Slide"},
           {"components", {{{"type", "BackgroundParallaxGrapplo"}, {"MaxOffset", 4}}}},
           {"children", {{{"name", "Near"}, {"position", {1, 0, 2}}}, {{"name", "Far"}, {"position", {3, 0, 4}}}}}}});
    struct Step { float camX; float nearX, farX; };
    // The shift is MaxOffset / z times the share of the level covered. At camera 50 of 100, Near
    // moves 4 / 2 * 0.5 = 1, from 1 to 0, and Far moves 4 / 4 * 0.5 = 0.5, from 3 to 2.5. Cameras
    // at 180 and -30 are held to the full and zero shares.
    for (Step s : {Step{50, 0, 2.5f}, Step{100, -1, 2}, Step{180, -1, 2}, Step{-30, 1, 3}}) {
        // The camera jumps instead of travelling, so the offset has to come from where it is and
        // not from summed movement.
        MainCamera()->transform().SetPosition({s.camX, 0, -10});
        Frames(1);
        EXPECT_NEAR(engine::GameObject::Find("Near")->transform().localPosition().x, s.nearX, 1e-4f) << s.camX;
        EXPECT_NEAR(engine::GameObject::Find("Far")->transform().localPosition().x, s.farX, 1e-4f) << s.camX;
    }
}

TEST_F(BackgroundTest, LayoutFaultsAreLoggedAndNeverHangOrDivideByZero) {
    // A null line means that no particular message is expected and the scene merely has to run.
    struct Case { const char* what; json scene; const char* line; };
    const json tiles = {"backgrounds/dawn", "backgrounds/day"};
    for (const Case& c : std::vector<Case>{
             {"zero tile size", {Camera(), Marker("End", 50, 0, "StageEndSensor"),
                                 Background(Layer({{"type", "BackgroundGroupScroller"}, {"TileSize", 0}, {"Tiles", tiles}}), 2)},
              "needs a positive TileSize"},
             {"negative tile size", {Camera(), Background(Layer({{"type", "BackgroundGroupScrollerEndless"}, {"TileSize", -2}, {"Tiles", tiles}}), 2)},
              "needs a positive TileSize"},
             {"no cloud gap", {Camera(), Marker("End", 50, 0, "StageEndSensor"),
                               Background(Layer({{"type", "BackgroundGroupScroller"}, {"Tiles", tiles}},
                                                {{{"type", "BackgroundClouds"}, {"CloudsDawn", {"Clouds/Dawn"}}, {"MinDistance", 0}, {"MaxDistance", 0}}}), 2)},
              "needs positive MinDistance and MaxDistance"},
             {"no cloud templates", {Camera(), Background(Layer({{"type", "BackgroundGroupScrollerEndless"}, {"Tiles", tiles}},
                                                          {{{"type", "BackgroundCloudsEndless"}}}), 2)},
              "has no cloud templates"},
             {"a layer at depth 0", {Camera(), Marker("End", 50, 0, "StageEndSensor"),
                                     {{"name", "Slide"}, {"components", {{{"type", "BackgroundParallaxGrapplo"}}}},
                                      {"children", {{{"name", "Flat"}, {"position", {1, 0, 0}}}}}}},
              "is at z 0 and does not slide"},
             {"a level of no length", {Camera(), Marker("End", 0, 0, "StageEndSensor"),
                                       {{"name", "Slide"}, {"components", {{{"type", "BackgroundParallaxGrapplo"}}}},
                                        {"children", {{{"name", "Deep"}, {"position", {1, 0, 2}}}}}}},
              "starts at the stage end"},
             {"only the endless layer's hidden last picture", {Camera(), Background(Layer({{"type", "BackgroundGroupScrollerEndless"}, {"Tiles", {"backgrounds/dawn"}}}), 2)},
              nullptr}}) {
        Load(c.scene);
        // Thirty units out and thirty back give the layers work in both directions; a layout that
        // never finishes placing tiles or clouds would hang here or while loading.
        for (int f = 0; f < 60; ++f) MoveCamera(f < 30 ? 1.f : -1.f);
        if (c.line) {
            // Exactly one line after 60 frames shows that the fault is not reported again on each
            // frame.
            EXPECT_EQ(log->Count(c.line), 1) << c.what;
        }
        // Each case counts its own messages, so lines from this one must not carry over.
        log->Clear();
        // These objects exist in just two of the cases. They must stay at x 1; a division by zero
        // would turn x into infinity or NaN, and neither compares equal.
        for (const char* still : {"Flat", "Deep"}) {
            if (engine::GameObject* go = engine::GameObject::Find(still)) {
                EXPECT_FLOAT_EQ(go->transform().localPosition().x, 1.f) << c.what;
            }
        }
    }
}

} // namespace
} // namespace leveltest
