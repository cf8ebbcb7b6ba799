/*
 * Checks where two following cameras come to rest in small scenes built in code. A test loads the
 * camera with markers for the hero and villain, steps frames until the damped motion has died out,
 * then compares viewport or world positions. Viewport positions run from 0 to 1 across the view,
 * so they state the framing without depending on where the hero stands. Each settling wait must
 * stay well above the damping time, or the tolerances fail.
 */
#include <cmath>

#include "gameplay/camera/CameraFollow.h"
#include "gameplay/camera/CameraFollowVillain.h"
#include "tests/gameplay/level/LevelFixture.h"

namespace leveltest {
namespace {

class CameraTest : public LevelTest {
protected:
    CameraFollow* LoadFollow(float heroX, float heroY, json extra = json::object()) {
        Load({FollowCamera("CameraFollow", 0, 0, extra), Marker("Hero", heroX, heroY, "Hero")});
        return Find<CameraFollow>("Main Camera");
    }
};

TEST_F(CameraTest, SettlesWithTheHeroAtATenthOfTheWidthAndMidHeight) {
    LoadFollow(20, 3);
    Frames(150);  // 3 s against a damping time of 0.15 s
    const engine::Vector3 v = Viewport("Hero");
    EXPECT_NEAR(v.x, 0.1f, 1e-3f);
    EXPECT_NEAR(v.y, 0.5f, 1e-3f);
    EXPECT_NEAR(Position("Main Camera").z, -10.f, 1e-4f) << "the camera keeps its depth";
}

TEST_F(CameraTest, SwitchesAndTheFloorShapeTheDestination) {
    // The switches change before the first frame; after the camera has settled the hero moves
    // 40 right and 2 up. NaN: the camera keeps what it had before the move.
    struct Case { const char* what; float heroY; bool horizontal, vertical; float camX, camY; };
    const float kept = NAN;
    // Viewport x 0.1 lies 0.8 of a half width left of the centre. With a half height of 5 and a
    // 16:9 view the half width is 8.89, so a hero at 60 puts the camera at 60 + 7.11 = 67.11.
    const float heldX = 60 + 0.8f * 5.f * 16.f / 9.f;  // hero at viewport x 0.1
    for (Case c : {Case{"both", 3, true, true, heldX, 5},
                   Case{"no horizontal follow: keeps x, follows height", 3, false, true, kept, 5},
                   Case{"no vertical follow: keeps the hero's screen height", 3, true, false, heldX, kept},
                   Case{"a hero below 0 does not pull the camera below 0", -20, true, true, heldX, 0}}) {
        WriteScene("Level", json{{"objects", {FollowCamera("CameraFollow"), Marker("Hero", 20, c.heroY, "Hero")}}});
        ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Level"));
        auto* cam = Find<CameraFollow>("Main Camera");
        cam->_followHorizontal = c.horizontal;
        cam->_followVertical = c.vertical;
        Frames(150);
        // Read after settling and before the hero moves, so a NaN case shows that the later move
        // left that axis alone. NaN equals nothing, itself included, which is why the checks ask
        // isnan.
        const engine::Vector3 before = Position("Main Camera");
        engine::GameObject::Find("Hero")->transform().SetPosition({60, c.heroY + 2, 0});
        Frames(150);
        EXPECT_NEAR(Position("Main Camera").x, std::isnan(c.camX) ? before.x : c.camX, 1e-2f) << c.what;
        EXPECT_NEAR(Position("Main Camera").y, std::isnan(c.camY) ? before.y : c.camY, 1e-2f) << c.what;
    }
}

TEST_F(CameraTest, ForceFocusPutsTheCameraOnTheHeroAtOnce) {
    CameraFollow* cam = LoadFollow(40, 2);
    cam->_target.reset();  // forceFocus finds the hero again
    cam->forceFocus();
    EXPECT_NEAR(Viewport("Hero").x, 0.1f, 1e-4f);
    EXPECT_NEAR(Viewport("Hero").y, 0.5f, 1e-4f);
}

TEST_F(CameraTest, VillainCameraHoldsTheVillainAtEightTenthsAndFollowsTheHeroHeight) {
    Load({FollowCamera("CameraFollowVillain"), Marker("Hero", 20, 4, "Hero"), Marker("Villain", 30, 1, "Villain")});
    Frames(100);
    EXPECT_NEAR(Viewport("Villain").x, 0.8f, 1e-3f);
    EXPECT_NEAR(Viewport("Hero").y, 0.5f, 1e-3f);
    // The villain stands at height 1 and the hero at 4, so the camera has to come down before the
    // villain reaches mid height.
    engine::GameObject::Find("Hero")->SetActive(false);
    Frames(100);
    EXPECT_NEAR(Viewport("Villain").y, 0.5f, 1e-3f) << "an inactive hero hands the height to the villain";
}

} // namespace
} // namespace leveltest
