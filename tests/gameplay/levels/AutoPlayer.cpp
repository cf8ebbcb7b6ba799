#include "tests/gameplay/levels/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "gameplay/hazards/HazardObject.h"
#include "gameplay/hazards/HazardStormCloud.h"
#include "gameplay/heroes/Swiftail.h"

namespace levelplay {
namespace {

constexpr float kStep = 0.02f;      // one physics step a frame
constexpr float kHalf = 0.5f;       // the hero's solid box is a unit square
constexpr float kTrigger = 0.55f;   // its trigger box, which hazards react to
constexpr float kSkin = 0.1f;       // clearance kept from solid corners: bodies catch on them
constexpr int kHorizon = 60;        // frames looked ahead
constexpr int kLatency = 1;         // a tap acts in the physics step of the frame after it
constexpr float kBoostedSpeed = 12.5f;  // faster than this, the hero is powered up

bool IsHero(const engine::GameObject& go, const engine::GameObject& hero) {
    for (const engine::Transform* t = &go.transform(); t; t = t->parent())
        if (&t->gameObject() == &hero) return true;
    return false;
}

} // namespace

AutoPlayer::AutoPlayer(engine::GameObject& hero) : hero_(&hero) {}

void AutoPlayer::See() {
    engine::GameObject* hero = hero_.get();
    auto* cam = engine::render::Camera::main();
    if (!hero || !cam) return;
    if (++sinceScan_ > 25) {  // new objects (projectiles, respawns) show up within half a second
        sinceScan_ = 0;
        colliders_.clear();
        for (auto* c : engine::GameObject::FindObjectsOfType<engine::physics::Collider2D>(true))
            if (!IsHero(c->gameObject(), *hero)) colliders_.emplace_back(c);
    }
    const engine::Rect view = cam->WorldBounds();
    const int ground = engine::LayerMask::NameToLayer("Ground");
    const int dusklets = engine::LayerMask::NameToLayer("Dusklets");
    solids_.clear();
    hazards_.clear();
    for (auto& ref : colliders_) {
        engine::physics::Collider2D* c = ref.get();
        if (!c || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
        const auto b = c->bounds();
        const auto lo = b.min(), hi = b.max();
        if (hi.x < view.x - 1 || lo.x > view.x + view.width + 1) continue;  // off screen
        engine::GameObject& go = c->gameObject();
        Box box{lo.x, lo.y, hi.x, hi.y};
        const std::int64_t id = c->GetInstanceID();
        if (auto it = lastX_.find(id); it != lastX_.end()) box.vx = (lo.x - it->second) / kStep;
        lastX_[id] = lo.x;
        const bool hazard = go.GetComponent<HazardObject>() || go.GetComponent<HazardStormCloud>() || go.layer() == dusklets;
        const bool obstacle = go.CompareTag("Object") && !c->isTrigger();
        if (hazard || obstacle) hazards_.push_back(box);
        else if (!c->isTrigger() && go.layer() == ground) solids_.push_back(box);
    }
    const engine::Vector3 p = hero->transform().position();
    const engine::Vector2 now{p.x, p.y};
    vel_ = seenBefore_ ? (now - pos_) * (1.f / kStep) : engine::Vector2{};
    pos_ = now;
    seenBefore_ = true;
    if (auto* body = hero->GetComponent<engine::physics::Rigidbody2D>())
        gravity_ = std::fabs(engine::physics::Physics2D::gravity().y * body->gravityScale());
    if (auto* s = hero->GetComponent<Swiftail>())
        jumpSpeed_ = s->JumpForce * (vel_.x > kBoostedSpeed ? s->JumpBoost : 1.f);
}

bool AutoPlayer::Grounded() const {
    if (std::fabs(vel_.y) > 0.05f) return false;
    const float feet = pos_.y - kHalf;
    for (const Box& s : solids_)
        if (std::fabs(s.y1 - feet) < 0.06f && s.x0 <= pos_.x + 0.1f && s.x1 >= pos_.x - 0.1f) return true;
    return false;
}

bool AutoPlayer::HitsHazard(float x, float y, float t) const {
    for (const Box& h : hazards_) {
        const float dx = h.vx * t;
        if (x + kTrigger > h.x0 + dx && x - kTrigger < h.x1 + dx && y + kTrigger > h.y0 && y - kTrigger < h.y1) return true;
    }
    return false;
}

int AutoPlayer::SafeRunFrames(int horizon) const {
    const float speed = std::max(vel_.x, 1.f);
    for (int k = 1; k <= horizon; ++k) {
        const float x = pos_.x + speed * kStep * k;
        bool supported = false;
        for (const Box& s : solids_)
            if (std::fabs(s.y1 - (pos_.y - kHalf)) < 0.1f && s.x0 <= x + 0.1f && s.x1 >= x - 0.1f) supported = true;
        if (!supported || HitsHazard(x, pos_.y, kStep * k)) return k - 1;
    }
    return horizon;
}

float AutoPlayer::JumpScore(int delay) const {
    const float speed = std::max(vel_.x, 1.f);
    float x = pos_.x + speed * kStep * (delay + kLatency);
    float y = pos_.y;
    float vy = jumpSpeed_;
    float t = kStep * (delay + kLatency);
    for (int i = 0; i < 300; ++i) {
        vy -= gravity_ * kStep;
        const float nx = x + speed * kStep, ny = y + vy * kStep;
        t += kStep;
        if (HitsHazard(nx, ny, t)) return -1;
        for (const Box& s : solids_) {
            const float h = kHalf + kSkin;
            if (nx + h <= s.x0 || nx - h >= s.x1 || ny + h <= s.y0 || ny - h >= s.y1) continue;
            // Touching a solid: a landing when coming down onto its top, else a bump.
            if (vy < 0 && y - kHalf >= s.y1 - 0.02f) {
                if (nx < s.x0 - 0.1f || nx > s.x1 + 0.1f) return -1;  // would slide off its corner
                float margin = std::min(nx - s.x0, s.x1 - nx);
                // After landing, the run on must hold for a moment.
                for (int k = 1; k <= 15; ++k) {
                    const float rx = nx + speed * kStep * k;
                    if (rx > s.x1 + 0.05f) break;  // runs on to the next part: judged later
                    if (HitsHazard(rx, s.y1 + kHalf, t + kStep * k)) return -1;
                }
                return std::min(margin, 2.f);
            }
            return -1;
        }
        x = nx;
        y = ny;
        if (y < -4) return -1;
    }
    return -1;
}

void AutoPlayer::Think() {
    See();
    if (cooldown_ > 0) --cooldown_;
    if (!hero_ || !hero_->activeInHierarchy() || cooldown_ > 0 || !Grounded()) return;
    const int safe = SafeRunFrames(kHorizon);
    if (safe >= kHorizon) return;  // nothing to jump for yet
    int best = -1;
    float bestScore = -1;
    for (int k = 0; k <= safe; ++k) {
        const float score = JumpScore(k);
        if (score > bestScore + 0.05f) {
            bestScore = score;
            best = k;
        }
    }
    // Jump when now is the best moment, or when waiting runs into trouble anyway.
    if (best == 0 || (best < 0 && safe <= 1)) {
        engine::input::Input::InjectTap({960, 540});
        ++taps_;
        cooldown_ = 3;
    }
}

} // namespace levelplay
