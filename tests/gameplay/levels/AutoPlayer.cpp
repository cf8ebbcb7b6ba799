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
#include "engine/render/Renderer.h"
#include "gameplay/hazards/HazardObject.h"
#include "gameplay/level/CollectableObject.h"
#include "gameplay/hazards/HazardStormCloud.h"
#include "gameplay/heroes/Grapplo.h"
#include "gameplay/heroes/GrapploStickable.h"
#include "gameplay/heroes/GrapploTwo.h"
#include "gameplay/heroes/Skywren.h"
#include "gameplay/heroes/Swiftail.h"

namespace levelplay {
namespace {

constexpr float kStep = 0.02f;      // one physics step a frame
constexpr float kHalf = 0.5f;       // the hero's solid box is a unit square
constexpr float kTrigger = 0.7f;    // its trigger box (0.55), with room: contacts start a little early
constexpr float kSkin = 0.1f;       // clearance kept from solid corners: bodies catch on them
constexpr int kHorizon = 60;        // frames looked ahead
constexpr int kLatency = 1;         // a tap acts in the physics step of the frame after it
constexpr float kBoostedSpeed = 12.5f;  // faster than this, the jumping hero is powered up
constexpr float kFlipSpeed = 25.f;  // how fast the flipping hero crosses to the other side
constexpr int kPowerFrames = 425;  // a power-up's 10 s, less the 1.5 s of blinking at its end
constexpr int kGlideAhead = 4;     // frames of gliding on that must still leave a safe climb
constexpr float kSweepRelax = 0.01f;  // per frame: swept heights are forgotten at 0.5 units/s
constexpr float kHopRelax = 0.1f;     // and a minion's hop at 5 units/s
const engine::Vector2 kScreenMiddle{960, 540};

bool IsHero(const engine::GameObject& go, const engine::GameObject& hero) {
    for (const engine::Transform* t = &go.transform(); t; t = t->parent())
        if (&t->gameObject() == &hero) return true;
    return false;
}

} // namespace

AutoPlayer::AutoPlayer(engine::GameObject& hero) : hero_(&hero) {
    if (hero.GetComponent<Skywren>()) kind_ = Kind::Flyer;
    else if (hero.GetComponent<Grapplo>()) kind_ = Kind::Flipper;
    sticky_ = hero.GetComponent<GrapploTwo>() != nullptr;
    smashes_ = sticky_ || hero.GetComponent<Grapplo>() != nullptr;
}

void AutoPlayer::See() {
    engine::GameObject* hero = hero_.get();
    auto* cam = engine::render::Camera::main();
    if (!hero || !cam) return;
    if (++sinceScan_ > 25) {  // new objects (projectiles, recycled modules) show up within half a second
        sinceScan_ = 0;
        colliders_.clear();
        const int ground = engine::LayerMask::NameToLayer("Ground");
        const int dusklets = engine::LayerMask::NameToLayer("Dusklets");
        for (auto* c : engine::GameObject::FindObjectsOfType<engine::physics::Collider2D>(true)) {
            engine::GameObject& go = c->gameObject();
            if (IsHero(go, *hero)) continue;
            if (go.layer() == dusklets)
                colliders_.push_back({c, Role::Hopper});
            else if (go.GetComponent<HazardObject>() || go.GetComponent<HazardStormCloud>())
                colliders_.push_back({c, Role::Hazard});
            else if (go.CompareTag("Object"))
                colliders_.push_back({c, Role::Obstacle});
            else if (auto* pick = go.GetComponent<CollectableObject>(); pick && pick->Type == Collectables::POWER_UP)
                colliders_.push_back({c, Role::PowerUp});
            else if (go.layer() == ground)
                colliders_.push_back({c, go.GetComponent<GrapploStickable>() ? Role::Sticky : Role::Solid});
        }
    }
    const engine::Rect view = cam->WorldBounds();
    solids_.clear();
    hazards_.clear();
    stickies_.clear();
    powerUps_.clear();
    const engine::Vector3 heroAt = hero->transform().position();
    if (poweredFrames_ > 0) --poweredFrames_;
    for (auto& seen : colliders_) {
        engine::physics::Collider2D* c = seen.collider.get();
        if (seen.role == Role::PowerUp) {
            // A power-up that vanishes at the hero's side was taken: the power is on for its
            // time (the last of it judged as over, as the hero blinks then).
            const bool shown = c && c->enabled() && c->gameObject().activeInHierarchy();
            if (c && seen.shown && !shown) {
                const engine::Vector3 at = c->transform().position();
                if (std::fabs(at.x - heroAt.x) < 2 && std::fabs(at.y - heroAt.y) < 2) poweredFrames_ = kPowerFrames;
            }
            seen.shown = shown;
            if (shown) powerUps_.push_back(c->transform().position());
            continue;
        }
        if (!c || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
        const auto b = c->bounds();
        const auto lo = b.min(), hi = b.max();
        // Only what the camera shows.
        if (hi.x < view.x || lo.x > view.x + view.width || hi.y < view.y || lo.y > view.y + view.height) {
            lastX_.erase(c->GetInstanceID());
            swept_.erase(c->GetInstanceID());
            continue;
        }
        Box box{lo.x, lo.y, hi.x, hi.y};
        const std::int64_t id = c->GetInstanceID();
        if (auto it = lastX_.find(id); it != lastX_.end()) box.vx = (lo.x - it->second) / kStep;
        lastX_[id] = lo.x;
        if (seen.role == Role::Hazard || seen.role == Role::Hopper) {
            // Something that bobs is judged by the heights it has lately swept, as a player
            // keeps clear of where a robot's body goes up and down. A minion hops once at a
            // spot and walks on: the height of its hop is soon forgotten once it is down.
            auto [it, fresh] = swept_.try_emplace(id, Sweep{lo.y, hi.y});
            Sweep& w = it->second;
            if (!fresh) {
                const float relax = seen.role == Role::Hopper ? kHopRelax : kSweepRelax;
                w.y0 = std::min(lo.y, w.y0 + relax);
                w.y1 = std::max(hi.y, w.y1 - relax);
            }
            box.y0 = w.y0;
            box.y1 = w.y1;
            hazards_.push_back(box);
        } else if (c->isTrigger()) {
            continue;  // an obstacle made passable, or a sensor
        } else if (seen.role == Role::Obstacle) {
            if (smashes_ && poweredFrames_ > 0) continue;  // a powered hero smashes it: run into it
            box.soft = true;
            hazards_.push_back(box);
        } else {
            solids_.push_back(box);
            if (seen.role == Role::Sticky) stickies_.push_back(box);
        }
    }
    const engine::Vector3 p = hero->transform().position();
    const engine::Vector2 now{p.x, p.y};
    vel_ = seenBefore_ ? (now - pos_) * (1.f / kStep) : engine::Vector2{};
    pos_ = now;
    seenBefore_ = true;
    flipped_ = hero->transform().localScale().y < 0;  // drawn upside down
    bool blinking = false;
    for (auto* r : hero->GetComponentsInChildren<engine::render::Renderer>()) blinking |= r->material().color.a < 0.99f;
    sinceBlink_ = blinking ? 0 : sinceBlink_ + 1;
    if (auto* body = hero->GetComponent<engine::physics::Rigidbody2D>())
        gravity_ = std::fabs(engine::physics::Physics2D::gravity().y * body->gravityScale());
    powered_ = false;
    if (auto* s = hero->GetComponent<Skywren>()) {
        maxAltitude_ = s->MaxAltitude;
        riseSpeed_ = s->AltitudeBoost;
    }
    if (auto* s = hero->GetComponent<Swiftail>()) {
        powered_ = vel_.x > kBoostedSpeed;
        plainJump_ = s->JumpForce;
        plainSpeed_ = s->CurrentMaxSpeed;
        jumpSpeed_ = s->JumpForce * (powered_ ? s->JumpBoost : 1.f);
    }
}

bool AutoPlayer::Supported(float x) const {
    for (const Box& s : solids_) {
        const float face = flipped_ ? s.y0 : s.y1;
        const float side = flipped_ ? pos_.y + kHalf : pos_.y - kHalf;
        if (std::fabs(face - side) < 0.1f && s.x0 <= x + 0.1f && s.x1 >= x - 0.1f) return true;
    }
    return false;
}

bool AutoPlayer::Grounded() const { return std::fabs(vel_.y) < 0.05f && Supported(pos_.x); }

bool AutoPlayer::HitsHazard(float x, float y, float t, bool soft) const {
    for (const Box& h : hazards_) {
        if (h.soft && !soft) continue;
        const float dx = h.vx * t;
        if (x + kTrigger > h.x0 + dx && x - kTrigger < h.x1 + dx && y + kTrigger > h.y0 && y - kTrigger < h.y1) return true;
    }
    return false;
}

int AutoPlayer::SafeRunFrames(int horizon, bool soft) const {
    const float speed = std::max(vel_.x, 1.f);
    for (int k = 1; k <= horizon; ++k) {
        const float x = pos_.x + speed * kStep * k;
        if (!Supported(x) || HitsHazard(x, pos_.y, kStep * k, soft)) return k - 1;
    }
    return horizon;
}

float AutoPlayer::WorstJumpScore(int delay) const {
    constexpr float kNever = 1e9f;
    // A powered hero blinks in the last 1.5 s of its power: from then on it may end mid-jump.
    if (!powered_ || sinceBlink_ > 3) return JumpScore(delay, kNever);
    float score = JumpScore(delay, kNever);
    for (float at = 0; at < 1.2f && score >= 0; at += 0.1f) score = std::min(score, JumpScore(delay, at));
    return score;
}

float AutoPlayer::JumpScore(int delay, float powerEndsAt) const {
    const float fast = std::max(vel_.x, 1.f);
    float speed = fast;
    float x = pos_.x + fast * kStep * (delay + kLatency);
    float y = pos_.y;
    float t = kStep * (delay + kLatency);
    const float launch = t >= powerEndsAt ? plainJump_ : jumpSpeed_;
    const bool flip = kind_ == Kind::Flipper;
    float vy = flip ? (flipped_ ? -kFlipSpeed : kFlipSpeed) : launch;
    for (int i = 0; i < 300; ++i) {
        if (t >= powerEndsAt) speed = plainSpeed_;
        if (!flip) vy -= gravity_ * kStep;
        const float nx = x + speed * kStep, ny = y + vy * kStep;
        t += kStep;
        if (HitsHazard(nx, ny, t)) return -1;
        for (const Box& s : solids_) {
            const float h = kHalf + kSkin;
            if (nx + h <= s.x0 || nx - h >= s.x1 || ny + h <= s.y0 || ny - h >= s.y1) continue;
            // Touching a solid: a landing when arriving on its top (or, flipping up, its
            // underside), else a bump.
            const bool onTop = vy < 0 && y - kHalf >= s.y1 - 0.02f;
            const bool under = flip && vy > 0 && y + kHalf <= s.y0 + 0.02f;
            if (!onTop && !under) return -1;
            if (nx < s.x0 - 0.1f || nx > s.x1 + 0.1f) return -1;  // would slide off its corner
            // Landing too near the far edge leaves no time to jump again before it.
            const float margin = std::min(nx - s.x0, s.x1 - nx - speed * kStep * 4);
            if (margin < 0) return -1;
            const float restY = onTop ? s.y1 + kHalf : s.y0 - kHalf;
            // After landing, the run on must hold for a moment.
            for (int k = 1; k <= 15; ++k) {
                const float rx = nx + speed * kStep * k;
                if (rx > s.x1 + 0.05f) break;  // runs on to the next part: judged later
                if (HitsHazard(rx, restY, t + kStep * k)) return -1;
            }
            return std::min(margin, 2.f);
        }
        x = nx;
        y = ny;
        if (y < -4 || y > 20) return -1;
    }
    return -1;
}

bool AutoPlayer::GlideIsSafe(int horizon, int holdAfter) const {
    const float speed = std::max(vel_.x, 1.f);
    float x = pos_.x, y = pos_.y, vy = std::min(vel_.y, 0.f);
    bool landed = Grounded();
    for (int k = 1; k <= horizon; ++k) {
        const float t = kStep * k;
        const float nx = x + speed * kStep;
        float ny = y;
        if (k > holdAfter) {
            // Holding again: up at the climbing speed to the flying hero's ceiling.
            landed = false;
            vy = 0;
            ny = std::min(y + riseSpeed_ * kStep, std::max(y, maxAltitude_));
        } else if (!landed) {
            vy -= gravity_ * kStep;
            ny = y + vy * kStep;
        }
        bool support = false;
        for (const Box& s : solids_) {
            const float h = kHalf + kSkin;
            if (nx + h <= s.x0 || nx - h >= s.x1 || ny + h <= s.y0 || ny - h >= s.y1) continue;
            if (k <= holdAfter && y - kHalf >= s.y1 - 0.02f && nx >= s.x0 - 0.1f && nx <= s.x1 + 0.1f) {
                support = true;
                ny = s.y1 + kHalf;
            } else {
                return false;  // into a wall or a platform's side
            }
        }
        if (landed && !support) {
            // Running off an edge: falls from here on.
            landed = false;
            vy = 0;
        } else if (support) {
            landed = true;
            vy = 0;
        }
        if (HitsHazard(nx, ny, t) || ny < -4) return false;
        x = nx;
        y = ny;
    }
    return true;
}

void AutoPlayer::Tap() {
    engine::input::Input::InjectTap(kScreenMiddle);
    ++taps_;
    cooldown_ = 3;
}

bool AutoPlayer::StickyAhead() const {
    // A surface to shoot up to, long enough to run along: the coins under it are worth it.
    for (const Box& s : stickies_)
        if (s.x0 <= pos_.x && s.x1 >= pos_.x + 4 && s.y0 > pos_.y && s.y0 - pos_.y < 10) return true;
    return false;
}

void AutoPlayer::ThinkTapper() {
    if (cooldown_ > 0) --cooldown_;
    if (sticky_ && flipped_) return;  // stuck under a surface: ride it to its end
    if (cooldown_ > 0 || !Grounded()) return;
    const int safe = SafeRunFrames(kHorizon, true);
    if (safe >= kHorizon) {  // nothing to jump for yet
        if (sticky_ && StickyAhead()) Tap();
        // On the ceiling with a power-up ahead on the floor: down to it, when that is safe.
        if (kind_ == Kind::Flipper && flipped_)
            for (const engine::Vector3& p : powerUps_)
                if (p.x > pos_.x + 2 && p.x < pos_.x + 10 && p.y < pos_.y - 1 && WorstJumpScore(0) >= 0) {
                    Tap();
                    break;
                }
        return;
    }
    int best = -1;
    float bestScore = -1;
    // The game reads the tap a physics step later: the hero must still stand on its ground then.
    for (int k = 0; k < safe; ++k) {
        const float score = WorstJumpScore(k);
        if (score > bestScore + 0.05f) {
            bestScore = score;
            best = k;
        }
    }
    // Jump when now is the best moment, or when waiting runs into real harm anyway; an
    // obstacle alone is no reason for a blind jump.
    if (best == 0 || (best < 0 && SafeRunFrames(kHorizon, false) <= 2)) Tap();
}

int AutoPlayer::SafeHoldFrames(int horizon) const {
    const float speed = std::max(vel_.x, 1.f);
    float x = pos_.x, y = pos_.y;
    for (int k = 1; k <= horizon; ++k) {
        x += speed * kStep;
        y = std::min(y + riseSpeed_ * kStep, std::max(y, maxAltitude_));
        for (const Box& s : solids_) {
            const float h = kHalf + kSkin;
            if (x + h > s.x0 && x - h < s.x1 && y + h > s.y0 && y - h < s.y1) return k - 1;
        }
        if (HitsHazard(x, y, kStep * k)) return k - 1;
    }
    return horizon;
}

void AutoPlayer::ThinkFlyer() {
    // Glide when that is safe, or when gliding a little longer still leaves time to climb
    // clear: a player keeps low, where the pick-ups are. Else hold, unless rising runs into
    // harm sooner than gliding.
    bool hold = !GlideIsSafe(kHorizon) && !GlideIsSafe(kHorizon, kGlideAhead);
    if (hold && SafeHoldFrames(kHorizon) < kHorizon) {
        int glide = 0;
        while (glide < kHorizon && GlideIsSafe(glide + 1)) ++glide;
        hold = SafeHoldFrames(kHorizon) > glide;
    }
    if (hold && !holding_) {
        engine::input::Input::InjectHold(kScreenMiddle);
        ++taps_;
    } else if (!hold && holding_) {
        engine::input::Input::InjectRelease();
    }
    holding_ = hold;
}

void AutoPlayer::Think() {
    See();
    if (!hero_ || !hero_->activeInHierarchy()) return;
    if (kind_ == Kind::Flyer) ThinkFlyer();
    else ThinkTapper();
}

} // namespace levelplay
