#include "PhysicsFixture.h"

namespace physicstest {

// A kinematic cart drives right while nothing but the physics moves anything; a shape is set
// up one way or another and must stay where its transform says.
enum class Shape { OnChild, ReparentedOntoCart, BodyAddedAbove, StaticMovedByCode, StaticUntouched };

class PoseSyncTest : public PhysicsTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(PoseSyncTest, ShapesStayWithTheirTransformsBetweenSteps) {
    GameObject* cart = Box("Cart", {0, 0}, {1, 1}, false, &kKinematic);
    cart->GetComponent<Rigidbody2D>()->set_velocity({5, 0});
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetPosition({0, 10, 0});
    GameObject* shape = Box("Shape", {0, 10}, {0.5f, 0.5f});
    Box("Far", {50, 50}, {1, 1});
    if (GetParam() == Shape::OnChild || GetParam() == Shape::BodyAddedAbove)
        shape->transform().SetParent(GetParam() == Shape::OnChild ? &cart->transform() : &holder->transform());
    Steps(5);

    const float x0 = shape->transform().position().x;
    switch (GetParam()) {
    case Shape::OnChild:
    case Shape::StaticUntouched: break;
    case Shape::ReparentedOntoCart: shape->transform().SetParent(&cart->transform()); break;
    case Shape::BodyAddedAbove: {
        auto* rb = holder->AddComponent<Rigidbody2D>();
        rb->set_bodyType(RigidbodyType2D::Kinematic);
        rb->set_velocity({-5, 0});
        break;
    }
    case Shape::StaticMovedByCode: shape->transform().SetPosition({3, 10, 0}); break;
    }
    Steps(10);

    const Vector3 at = shape->transform().position();
    const Bounds b = shape->GetComponent<BoxCollider2D>()->bounds();
    // A bare shape under the cart is put where its transform is before each step; the cart
    // then carries its transform on by one step's motion.
    const float lag = GetParam() == Shape::ReparentedOntoCart ? 0.1f : 0.f;
    EXPECT_NEAR(b.center.x, at.x - lag, 1e-3f);
    EXPECT_NEAR(b.center.y, at.y, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({at.x - lag, at.y}), shape->GetComponent<BoxCollider2D>());
    switch (GetParam()) {
    case Shape::OnChild:
    case Shape::ReparentedOntoCart: EXPECT_NEAR(at.x - x0, 1.f, 1e-3f); break;  // 10 steps at 5 units/s
    case Shape::BodyAddedAbove: EXPECT_NEAR(at.x - x0, -1.f, 1e-3f); break;
    case Shape::StaticMovedByCode: EXPECT_EQ(at.x, 3.f); break;
    case Shape::StaticUntouched: EXPECT_EQ(at.x, x0); break;
    }
    // The cart itself: the body and its transform agree.
    EXPECT_NEAR(cart->GetComponent<Rigidbody2D>()->position().x, cart->transform().position().x, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PoseSyncTest,
                         ::testing::Values(Shape::OnChild, Shape::ReparentedOntoCart, Shape::BodyAddedAbove,
                                           Shape::StaticMovedByCode, Shape::StaticUntouched));

} // namespace physicstest

namespace physicstest {

// Steps where only the physics moved anything leave a body asked to move where it was asked.
TEST_F(PhysicsTest, MovePositionAfterQuietStepsPutsTheBodyThere) {
    GameObject* lift = Box("Lift", {0, 0}, {1, 1}, false, &kKinematic);
    auto* rb = lift->GetComponent<Rigidbody2D>();
    Box("Crate", {5, 0}, {1, 1}, false, &kDynamic)->GetComponent<Rigidbody2D>()->set_gravityScale(0);
    Steps(5);
    rb->MovePosition({2, 3});
    Steps(1);
    EXPECT_EQ(rb->position().x, 2.f);
    EXPECT_EQ(rb->position().y, 3.f);
    EXPECT_EQ(lift->transform().position().x, 2.f);
    EXPECT_EQ(lift->transform().position().y, 3.f);
}

} // namespace physicstest
