#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"

namespace engine::physics {

class Collider2D;

// Queries and global switches of the current World's 2D physics. Units are world units;
// a layer mask has bit n set for layer n. Queries see the shapes as of the last step (with
// shapes enabled since then built first). Main thread only.
class Physics2D final {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    // Everything except the "Ignore Raycast" layer (2).
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = 1e30f;

    // The closest collider on `layerMask` along the ray. A ray that starts inside a collider
    // hits it at distance 0 while queriesStartInColliders is on, and ignores it otherwise;
    // triggers count while queriesHitTriggers is on. A zero direction or distance probes the
    // origin point.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                std::uint32_t layerMask = kDefaultRaycastLayers);
    // The first collider on `layerMask` overlapping the circle, or null.
    static Collider2D* OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     std::uint32_t layerMask = kAllLayers);
    static Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = kAllLayers);

    // Global layer-pair switches; they silence collisions and triggers alike. Pairs in contact
    // when a switch turns off get their exit callbacks at the next physics step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool on);
};

} // namespace engine::physics
