/*
 * Keeps a body's settings in its own fields and forwards changes to the Box2D body when there is
 * one. Enabling hands the component to PhysicsWorld, and world_ can be set before body_ is, so the
 * two are tested separately. Type, mass and simulation changes go through the world, the rest
 * straight to the body. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

namespace {
b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
} // namespace

Rigidbody2D::~Rigidbody2D() {
    // Only reached with a body when the whole World is torn down without hooks.
    if (world_) world_->RemoveBody(*this, true);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this, false);
}

void Rigidbody2D::set_bodyType(RigidbodyType2D t) {
    if (type_ == t) return;
    type_ = t;
    if (world_) world_->BodyTypeChanged(*this);
}

// Gravity and contacts change Box2D's own velocity, so the stored one answers only while there is
// no body.
Vector2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::set_velocity(Vector2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::set_angularVelocity(float w) {
    angularVelocity_ = w;
    if (body_) body_->SetAngularVelocity(w * Mathf::Deg2Rad);
}

void Rigidbody2D::set_gravityScale(float g) {
    gravityScale_ = g;
    if (body_) {
        body_->SetGravityScale(g);
        // Box2D does not apply gravity to a sleeping body, so the new scale would otherwise go
        // unnoticed.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::set_mass(float m) {
    mass_ = m;
    if (world_) world_->ApplyMass(*this);
}

void Rigidbody2D::set_freezeRotation(bool on) {
    freezeRotation_ = on;
    if (body_) body_->SetFixedRotation(on);
}

void Rigidbody2D::set_simulated(bool on) {
    if (simulated_ == on) return;
    simulated_ = on;
    if (world_) world_->BodySimulatedChanged(*this);
}

Vector2 Rigidbody2D::position() const {
    // A waiting move target wins, so a read straight after MovePosition already gives the new
    // place.
    if (moveTargetSet_) return moveTarget_;
    if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
    Vector3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform().eulerAngles().z;
}

void Rigidbody2D::MovePosition(Vector2 p) {
    moveTarget_ = p;
    moveTargetSet_ = true;
    if (world_) world_->MoveTargetSet();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // A force is not stored, so the world is flushed first to get a body; if there is still none,
    // the force is lost.
    if (!body_ && world_) world_->Flush();
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::Sleep() {
    awake_ = false;
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    awake_ = true;
    if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const { return body_ ? !body_->IsAwake() : !awake_; }

bool Rigidbody2D::IsTouching(const Collider2D& other) const {
    // The search also finds colliders of bodies further down, hence the attachedRigidbody test.
    for (Collider2D* c : GetComponentsInChildren<Collider2D>())
        if (c->attachedRigidbody() == this && c->IsTouching(other)) return true;
    return false;
}

} // namespace engine::physics
