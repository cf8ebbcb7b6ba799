/*
 * Forwards each call to the world object that PhysicsWorld::Get() returns at that moment, so no
 * state is kept here between calls. Single-result queries reduce the world's list to its first
 * entry.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, distance, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask) {
    // The last argument is false here and true in OverlapCircleAll. An empty list becomes null, so
    // callers need to test the result.
    auto found = PhysicsWorld::Get().OverlapCircle(center, radius, layerMask, false);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, std::uint32_t layerMask) {
    return PhysicsWorld::Get().OverlapCircle(center, radius, layerMask, true);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
    auto found = PhysicsWorld::Get().OverlapPoint(point, layerMask, false);
    return found.empty() ? nullptr : found.front();
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The world stores whether a pair collides, the opposite sense, so the flag is turned here and
    // turned back in GetIgnoreLayerCollision: ignore = true stores collide = false.
    PhysicsWorld::Get().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

Vector2 Physics2D::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics2D::SetGravity(Vector2 g) { PhysicsWorld::Get().SetGravity(g); }
bool Physics2D::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { PhysicsWorld::Get().queriesHitTriggers = on; }
bool Physics2D::queriesStartInColliders() { return PhysicsWorld::Get().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool on) { PhysicsWorld::Get().queriesStartInColliders = on; }

} // namespace engine::physics
