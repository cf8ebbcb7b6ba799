/*
 * Checks the screen fade and the hero transition scene by stepping frames and reading the
 * resulting objects. The fade tests build an image with a Fade on it, start an effect with a
 * counting callback, and read the image's colour as frames pass. The transition test stores a hero
 * in the static selection before it loads the scene, because the scene picks its group from that
 * choice, and runs once per hero.
 */
#include "frontend/ScreenFixture.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "frontend/screens/Fade.h"

namespace {
using engine::GameObject;
using engine::scene::SceneManager;

class FadeTest : public fetest::ScreenTest {
protected:
    // The object stays inactive until autoFadeOut is false, so the Fade never becomes active with
    // another setting and only the effect a test starts can change the image.
    Assets::scripts::ui::Fade* MakeFade(engine::Color start) {
        auto* go = GameObject::Create("Fade");
        image = go->AddComponent<engine::ui::Image>();
        image->color = start;
        go->SetActive(false);
        auto* fade = go->AddComponent<Assets::scripts::ui::Fade>();
        fade->autoFadeOut = false;
        go->SetActive(true);
        return fade;
    }
    engine::ui::Image* image = nullptr;
};

TEST_F(FadeTest, FlashTurnsOpaqueWhiteAtOnceAndClearAfterASecond) {
    auto* fade = MakeFade({1, 1, 1, 0});
    int done = 0;
    fade->flash([&] { ++done; });
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // After 30 frames the callback must still be waiting; the 35 below bring the total to 65, by
    // which time it must have run exactly once.
    Step(30);
    EXPECT_EQ(done, 0);
    EXPECT_GT(image->color.a, 0.0f);
    Step(35);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(FadeTest, FadeInEndsOpaqueWhiteWhateverTheColour) {
    auto* fade = MakeFade({0.2f, 0.4f, 0.1f, 0.3f});
    int done = 0;
    fade->fadeIn([&] { ++done; });
    Step(65);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 1}));
}

class TransitionTest : public fetest::ScreenTest, public ::testing::WithParamInterface<GameCharacter> {};

TEST_P(TransitionTest, OnlyTheChosenHeroesGroupShowsWithTheVortexInIt) {
    CopyShipped("scenes/Transition.json");
    GameManager::userSelectedCharacter = GetParam();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Transition"));
    Step(2);
    const std::pair<GameCharacter, const char*> groups[] = {{GameCharacter::SWIFTAIL, "SwiftailTransition"},
                                                            {GameCharacter::SKYWYN, "SkywynTransition"},
                                                            {GameCharacter::GRAPPO, "GrappoTransition"}};
    // For SKYWYN, Find must return an object for SkywynTransition and null for the other two.
    for (const auto& [hero, name] : groups) EXPECT_EQ(GameObject::Find(name) != nullptr, hero == GetParam()) << name;
    GameObject* vortex = GameObject::Find("Vortex");
    ASSERT_NE(vortex, nullptr);
    EXPECT_EQ(vortex->transform().GetSiblingIndex(), 1);
    // All three group names end in "Transition", so one check serves every hero.
    EXPECT_TRUE(vortex->transform().parent()->gameObject().name().ends_with("Transition"));
    // The selection is static and outlives this test, so it is left at SWIFTAIL for whatever runs
    // next.
    GameManager::userSelectedCharacter = GameCharacter::SWIFTAIL;
}

INSTANTIATE_TEST_SUITE_P(Heroes, TransitionTest,
                         ::testing::Values(GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO));

} // namespace
