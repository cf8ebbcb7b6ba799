/*
 * Bobs the trail object up and down in its parent's space, with random jitter added to the drift.
 * Update carries the height in trailPosY from frame to frame and writes only y, so the local x and
 * z stay as placed. The sorting behind the hero is applied in Awake and again at each enable.
 */
#include "gameplay/heroes/TrailBobber.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "engine/render/TrailRenderer.h"

namespace Assets::scripts::game::controllers {

void TrailBobber::Awake() { sortBehindHero(); }
void TrailBobber::OnEnable() { sortBehindHero(); }

void TrailBobber::sortBehindHero() {
    if (!tr) tr = gameObject().GetComponent<engine::render::TrailRenderer>();
    if (auto* trail = tr.get()) {
        trail->set_sortingLayerName("Hero");
        trail->sortingOrder = -1;
    }
}

void TrailBobber::Update() {
    // Past 0.1 the drift turns down, below -0.1 it turns up, and in between it keeps its course.
    // The jitter can outweigh it: direction 1 with -2 gives -1 unit/s for that frame.
    if (trailPosY > 0.1f) trailDirection = -1;
    if (trailPosY < -0.1f) trailDirection = 1;
    trailPosY += (trailDirection + engine::Random::Range(-2.f, 2.f)) * static_cast<float>(engine::Time::deltaTime());
    trailPosY = std::clamp(trailPosY, -0.2f, 0.2f);
    engine::Vector3 p = transform().localPosition();
    p.y = trailPosY;
    transform().SetLocalPosition(p);
}

void TrailBobber::Register() {
    engine::reflect::Type<TrailBobber>("TrailBobber")
        .Base<engine::Behaviour>()
        .Field("trailDirection", &TrailBobber::trailDirection)
        .Field("trailPosY", &TrailBobber::trailPosY);
}

} // namespace Assets::scripts::game::controllers
