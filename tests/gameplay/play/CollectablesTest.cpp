/*
 * Checks pick-ups in small scenes assembled by the tests: the events they raise, the coin count,
 * the saved record of first pick-ups, their hints and the hero's magnet. Each test loads its
 * scene, runs a number of frames so the hero or magnet reaches the items, then reads the objects
 * and managers. Saved progress outlives a scene load, which one test has to wipe between cases and
 * another relies on.
 */
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "gameplay/heroes/Swiftail.h"
#include "gameplay/level/CollectableMagnet.h"
#include "gameplay/level/CollectableObject.h"
#include "tests/gameplay/play/LevelPlayFixture.h"

namespace playtest {
namespace {

// Listens to all eight pick-up events and notes the address of each one raised, in order. A test
// can thus tell both that the right event came and that no other did.
class CollectablesTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        for (auto* e : {&EventManager::OnCoinCollected, &EventManager::OnPowerUpCollected,
                        &EventManager::OnHealthCollected, &EventManager::OnBousItemCollected,
                        &EventManager::OnShieldCollected, &EventManager::OnMultiplierTwoCollected,
                        &EventManager::OnMultiplierFourCollected, &EventManager::OnMagnetCollected}) {
            // The pointer is captured by value, as the loop variable changes with every turn.
            e->Add([this, e] { raised.push_back(e); });
        }
    }
    std::vector<const Brackenfold::MulticastEvent<>*> raised;
};

struct PickupCase {
    const char* type;
    Brackenfold::MulticastEvent<>* event;
    bool savesFirstPickUp;
};

TEST_F(CollectablesTest, EachPickUpRaisesItsEventOnceAndIsGone) {
    const PickupCase cases[] = {
        {"COIN", &EventManager::OnCoinCollected, false},
        {"POWER_UP", &EventManager::OnPowerUpCollected, false},
        {"HEALTH", &EventManager::OnHealthCollected, false},
        {"BONUS", &EventManager::OnBousItemCollected, false},
        {"SHIELD", &EventManager::OnShieldCollected, true},
        {"MULTIPLIER_2", &EventManager::OnMultiplierTwoCollected, true},
        {"MULTIPLIER_4", &EventManager::OnMultiplierFourCollected, true},
        {"MAGNET", &EventManager::OnMagnetCollected, true},
    };
    for (const auto& c : cases) {
        raised.clear();
        // Memory is reset on both sides of deleting the file, so neither it nor the disk carries a
        // pick-up over from the previous case.
        DataManager::ResetForTests();
        std::filesystem::remove(DataManager::FilePath());
        DataManager::ResetForTests();
        const auto type = *ParseCollectables(c.type);
        // Far from the hero's magnet; the hero runs into it.
        Load({Camera(), Ground(-50, 200), Hero(0), Pickup("Item", c.type, 4, 0.5f)});
        auto* item = Find<CollectableObject>("Item");
        ASSERT_NE(item, nullptr);
        Frames(60);
        // Stops the test on a wrong count, which also protects the access to the first entry
        // below.
        ASSERT_EQ(raised.size(), 1u) << c.type;
        EXPECT_EQ(raised[0], c.event) << c.type;
        EXPECT_TRUE(item->Collected) << c.type;
        EXPECT_FALSE(item->gameObject().activeSelf()) << c.type;
        EXPECT_FALSE(item->_collider->enabled()) << c.type;
        EXPECT_EQ(DataManager::LDC().HasCollectedPickUp(type), c.savesFirstPickUp) << c.type;
        if (c.savesFirstPickUp) {
            // Dropping the data held in memory forces the next query to read the file, which
            // proves that the pick-up was written and not just remembered.
            DataManager::ResetForTests();
            EXPECT_TRUE(DataManager::LDC().HasCollectedPickUp(type)) << c.type << " read back from the file";
        }
    }
}

TEST_F(CollectablesTest, CoinsCountWhenOfferedAndAgainWhenReset) {
    Load({Camera(), Ground(-50, 200), Hero(0), Pickup("C1", "COIN", 4, 0.5f), Pickup("C2", "COIN", 5, 0.5f),
          Pickup("H", "HEALTH", 6, 0.5f)});
    // Coins are counted when the scene offers them, before one is collected; the health item adds
    // nothing.
    EXPECT_EQ(CoinManager::COINS_REGISTERED, 2);
    Frames(60);
    auto* coin = Find<CollectableObject>("C1");
    ASSERT_EQ(coin, nullptr) << "inactive objects are not found";
    // Collected items are inactive, so they are found only by a search that includes inactive
    // objects.
    auto coins = engine::GameObject::FindObjectsOfType<CollectableObject>(true);
    ASSERT_EQ(coins.size(), 3u);
    for (auto* c : coins) {
        EXPECT_TRUE(c->Collected);
        // Reset undoes the collection and offers the item again, so the two coins register once
        // more: 2 + 2 = 4.
        c->Reset();
        EXPECT_FALSE(c->Collected);
        EXPECT_TRUE(c->gameObject().activeSelf());
        EXPECT_TRUE(c->_collider->enabled());
    }
    EXPECT_EQ(CoinManager::COINS_REGISTERED, 4);
    EXPECT_FLOAT_EQ(Find<CollectableObject>("C2")->transform().position().x, 5.f);
}

TEST_F(CollectablesTest, HintShowsAboveAPowerNeverCollected) {
    WriteResource("Hints/Hint.json", json{{"object", {{"name", "Hint"}}}}.dump());
    // Both rounds share the saved data: the shield taken in the first is what suppresses the hint
    // in the second. The coin names the same template, so finding no hint in the second round also
    // shows that coins never get one.
    for (bool collectedBefore : {false, true}) {
        Load({Camera(), Ground(-50, 200), Hero(-20),
              Pickup("Shield", "SHIELD", 4, 2, 0, {{"hintTemplate", "Hints/Hint"}}),
              Pickup("Coin", "COIN", 6, 2, 0, {{"hintTemplate", "Hints/Hint"}})});
        engine::GameObject* hint = engine::GameObject::Find("Hint(Clone)");
        if (collectedBefore) {
            EXPECT_EQ(hint, nullptr);
            continue;
        }
        ASSERT_NE(hint, nullptr);
        EXPECT_FLOAT_EQ(hint->transform().position().x, 4.f);
        // The shield lies at height 2, so its hint hangs 3 units above it.
        EXPECT_FLOAT_EQ(hint->transform().position().y, 5.f);
        // Long enough for the hero to come from x -20 and run through the shield at 4.
        Frames(200);
        EXPECT_TRUE(DataManager::LDC().HasCollectedPickUp(Collectables::SHIELD));
        EXPECT_NE(engine::GameObject::Find("Hint(Clone)"), nullptr) << "the hint stays";
    }
}

TEST_F(CollectablesTest, MagnetPullsEveryKindNearbyAndOnlyCoinsFromFarInSuperMode) {
    // Above the hero's path: only the magnet can bring them down. "Stone" is on the magnet's
    // layer without being a pick-up.
    json stone = Box("Stone", 0, 1.6f, 0.3f, 0.3f, "Collectables", true);
    // The near item starts at depth 2, away from the hero's plane, while the far ones hang at 4.4,
    // well beyond the normal radius of 1.5.
    Load({Camera(), Ground(-50, 2000), Hero(0), Pickup("NearHealth", "HEALTH", 0, 1.7f, 2),
          Pickup("FarCoin", "COIN", 0, 4.4f), Pickup("FarHealth", "HEALTH", 1, 4.4f), stone});
    auto* hero = Find<Swiftail>("Hero");
    auto* nearHealth = Find<CollectableObject>("NearHealth");
    auto* magnet = hero->GetComponent<CollectableMagnet>();
    Frames(2);
    // Only the near item is being pulled: the stone is ignored although it is in reach, and the
    // far items are not yet touched.
    ASSERT_EQ(magnet->_collectablesAttracting.size(), 1u);
    // Being attracted brings the item from depth 2 to the plane at 0.
    EXPECT_FLOAT_EQ(nearHealth->transform().position().z, 0.f);
    Frames(30);
    EXPECT_TRUE(nearHealth->Collected);
    // A collected item must leave the list, or the magnet would go on pulling something already
    // taken.
    EXPECT_TRUE(magnet->_collectablesAttracting.empty());
    EXPECT_FALSE(Find<CollectableObject>("FarCoin")->Collected);

    hero->activateMagnet();
    EXPECT_TRUE(magnet->IsSuperMode);
    Frames(60);
    EXPECT_TRUE(Find<CollectableObject>("FarHealth") == nullptr ||
                !Find<CollectableObject>("FarHealth")->Collected);
    EXPECT_EQ(CoinManager::COINS_REGISTERED, 1);
    // The collected coin is inactive by now, hence the search that includes inactive objects.
    auto coins = engine::GameObject::FindObjectsOfType<CollectableObject>(true);
    int collectedCoins = 0;
    for (auto* c : coins) collectedCoins += c->Type == Collectables::COIN && c->Collected;
    EXPECT_EQ(collectedCoins, 1);
    Frames(100);  // the overlay's 2.5 s are over
    EXPECT_FALSE(magnet->IsSuperMode);
    // When super mode ends, the reach has to fall back to its normal value, or far coins would go
    // on being pulled.
    EXPECT_FLOAT_EQ(magnet->_activeRadius, 1.5f);
}

} // namespace
} // namespace playtest
