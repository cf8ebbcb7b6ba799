#pragma once
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "gameplay/EventManager.h"
#include "gameplay/controller/GameController.h"
#include "gameplay/hazards/DuskletHazard.h"
#include "gameplay/hazards/HazardObject.h"
#include "gameplay/hazards/HazardStormCloud.h"
#include "gameplay/heroes/HeroController.h"
#include "tests/gameplay/levels/AutoPlayer.h"

namespace levelplay {

namespace detail {

inline bool HasCameraFollower(const engine::GameObject& camera) {
    for (auto& c : camera.components())
        if (c->Type() && c->Type()->name.rfind("CameraFollow", 0) == 0) return true;
    return false;
}

inline std::string At(float x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", x);
    return buf;
}

// Touches of the hero's trigger box with hazards, told apart by hazard object (all the
// colliders of one object are one touch): a touch lasts while any of them overlaps the box.
class TouchWatch {
public:
    explicit TouchWatch(engine::GameObject& hero) : hero_(&hero) { Scan(); }

    // Call after each frame with the hits raised in it; returns what broke, or empty.
    std::string Frame(int hits) {
        if (++sinceScan_ >= 10 || hits > 0) Scan();
        engine::physics::Collider2D* box = HeroBox();
        std::vector<std::int64_t> now;
        if (box && box->enabled())
            for (auto& [collider, owner] : colliders_) {
                auto* c = collider.get();
                if (!c || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
                if (Overlaps(c->bounds(), box->bounds()) &&
                    std::find(now.begin(), now.end(), owner) == now.end())
                    now.push_back(owner);
            }
        // Touches that ended are forgotten: the next one may hurt again.
        for (auto it = charged_.begin(); it != charged_.end();)
            it = std::find(now.begin(), now.end(), *it) == now.end() ? charged_.erase(it) : std::next(it);
        std::string twice;
        for (int h = 0; h < hits; ++h) {
            bool charged = false;
            for (std::int64_t id : now)
                if (std::find(charged_.begin(), charged_.end(), id) == charged_.end()) {
                    charged_.push_back(id);
                    charged = true;
                    break;
                }
            // A hit with every touching hazard already charged is one of them hurting again.
            if (!charged && !now.empty()) twice = names_[now.front()];
        }
        return twice.empty() ? std::string() : twice + " hurt twice in one touch";
    }

private:
    static bool Overlaps(const engine::physics::Bounds& a, const engine::physics::Bounds& b) {
        constexpr float kSlack = 0.05f;  // contacts start a little before the boxes meet
        return a.min().x < b.max().x + kSlack && b.min().x < a.max().x + kSlack && a.min().y < b.max().y + kSlack &&
               b.min().y < a.max().y + kSlack;
    }
    engine::physics::Collider2D* HeroBox() {
        if (auto* h = hero_.get(); h && !box_)
            for (auto* c : h->GetComponents<engine::physics::Collider2D>())
                if (c->isTrigger()) box_ = engine::Ref<engine::physics::Collider2D>(c);
        return box_.get();
    }
    // The hazard object a collider belongs to: the nearest parent (or itself) that hurts.
    static engine::GameObject* HazardOf(engine::GameObject& go, int dusklets) {
        for (engine::Transform* t = &go.transform(); t; t = t->parent()) {
            engine::GameObject& o = t->gameObject();
            if (o.GetComponent<HazardObject>() || o.GetComponent<HazardStormCloud>() || o.GetComponent<DuskletHazard>())
                return &o;
        }
        return go.layer() == dusklets ? &go : nullptr;
    }
    void Scan() {
        sinceScan_ = 0;
        colliders_.clear();
        const int dusklets = engine::LayerMask::NameToLayer("Dusklets");
        for (auto* c : engine::GameObject::FindObjectsOfType<engine::physics::Collider2D>())
            if (engine::GameObject* owner = HazardOf(c->gameObject(), dusklets)) {
                const std::int64_t id = owner->GetInstanceID();
                colliders_.push_back({engine::Ref<engine::physics::Collider2D>(c), id});
                names_.try_emplace(id, owner->name());
            }
    }

    engine::Ref<engine::GameObject> hero_;
    engine::Ref<engine::physics::Collider2D> box_;
    std::vector<std::pair<engine::Ref<engine::physics::Collider2D>, std::int64_t>> colliders_;
    std::unordered_map<std::int64_t, std::string> names_;
    std::vector<std::int64_t> charged_;  // hazards that have hurt in their present touch
    int sinceScan_ = 0;
};

// The solid under the hero's feet (or, upside down, over its head) and how much of it shows
// in the view, when the hero rests on one.
inline bool SupportShows(engine::GameObject& hero, const engine::Rect& view, float& shown, std::string& name) {
    const bool flipped = hero.transform().localScale().y < 0;
    engine::physics::Collider2D* body = nullptr;
    for (auto* c : hero.GetComponents<engine::physics::Collider2D>())
        if (!c->isTrigger()) body = c;
    if (!body) return true;
    const auto hb = body->bounds();
    const float face = flipped ? hb.max().y : hb.min().y;
    const float mid = (hb.min().x + hb.max().x) / 2;
    const std::uint32_t ground = engine::LayerMask::GetMask({"Ground"});
    const engine::Vector2 probe{mid, flipped ? face + 0.05f : face - 0.05f};
    for (auto* c : engine::physics::Physics2D::OverlapCircleAll(probe, 0.04f, ground)) {
        if (c->isTrigger()) continue;
        const auto b = c->bounds();
        const float other = flipped ? b.min().y : b.max().y;
        if (std::fabs(other - face) > 0.05f) continue;
        shown = flipped ? std::min(b.max().y, view.y + view.height) - other : other - std::max(b.min().y, view.y);
        name = c->gameObject().name();
        return shown > 0.2f || shown >= (b.max().y - b.min().y) - 0.01f;
    }
    return true;
}

} // namespace detail

template <class StepFn>
RunResult PlayLoadedLevel(bool endless, float distance, int maxFrames, StepFn&& step) {
    return PlayLoadedLevel(endless, distance, maxFrames, step, [](std::chrono::steady_clock::duration) {});
}

template <class StepFn, class PlayerTimeFn>
RunResult PlayLoadedLevel(bool endless, float distance, int maxFrames, StepFn&& step, PlayerTimeFn&& playerTime) {
    RunResult r;
    engine::GameObject* hero = engine::GameObject::FindWithTag("Hero");
    engine::GameObject* sensor = endless ? nullptr : engine::GameObject::FindWithTag("StageEndSensor");
    auto* camera = engine::render::Camera::main();
    if (!hero || !camera || (!endless && !sensor)) {
        r.failure = "the scene lacks its hero, camera or stage-end sensor";
        return r;
    }
    engine::Ref<engine::GameObject> heroRef(hero);
    // Scenes made before the camera follower existed: the run moves the camera after the hero.
    const bool standInCamera = !detail::HasCameraFollower(camera->gameObject());
    // With a level controller, it judges: the stage ends when it says so, a death is its
    // respawn (or the end of an endless run). Without one, three hits or a fall end the run.
    GameController* referee = engine::GameObject::FindObjectOfType<GameController>();
    int hits = 0, deaths = 0;
    std::string hitPlaces;  // where the hero was hit, for the failure line
    engine::Ref<engine::GameObject> watched(hero);
    const auto hitWatch = EventManager::OnHazardCollected.Add([&hits, &hitPlaces, &watched] {
        ++hits;
        if (auto* h = watched.get()) hitPlaces += " " + detail::At(h->transform().position().x);
    });
    const auto deathWatch = EventManager::OnHeroDead.Add([&deaths] { ++deaths; });
    const float startX = hero->transform().position().x;
    const float goal = endless ? startX + distance : sensor->transform().position().x + 1;
    AutoPlayer player(*hero);
    auto* heroController = hero->GetComponent<HeroController>();
    int health = heroController ? heroController->currentHealth : 0;
    detail::TouchWatch touches(*hero);
    for (r.frames = 0; r.frames < maxFrames; ++r.frames) {
        const auto thinking = std::chrono::steady_clock::now();
        player.Think();
        playerTime(std::chrono::steady_clock::now() - thinking);
        const int hitsBefore = hits;
        step();
        engine::GameObject* h = heroRef.get();
        if (!h) {
            r.failure = "the hero was destroyed";
            break;
        }
        const engine::Vector3 p = h->transform().position();
        r.heroX = p.x;
        const std::string where = "frame " + std::to_string(r.frames) + ", x " + detail::At(p.x) + ": ";
        // One touch is one hit: two in one frame are one hazard hurting twice.
        if (hits - hitsBefore > 1) {
            r.failure = where + std::to_string(hits - hitsBefore) + " hazard hits in one frame";
            break;
        }
        if (heroController) {
            const int now = heroController->currentHealth;
            if (health - now > 1) {
                r.failure = where + "health fell by " + std::to_string(health - now) + " in one frame";
                break;
            }
            health = now;
        }
        if (std::string twice = touches.Frame(hits - hitsBefore); !twice.empty()) {
            r.failure = where + twice;
            break;
        }
        // The hero stays on screen while it plays: wholly inside the view's height, its middle
        // inside its width (until the stage ends and it runs off to the right).
        const bool ending = referee && (referee->_endingStage || referee->_stageEnded);
        if (h->activeInHierarchy() && !ending && !standInCamera) {
            const engine::Rect view = camera->WorldBounds();
            constexpr float kTolerance = 0.05f;
            if (p.y + 0.5f > view.y + view.height + kTolerance || p.y - 0.5f < view.y - kTolerance ||
                p.x < view.x || p.x > view.x + view.width) {
                r.failure = where + "the hero left the view (hero at " + detail::At(p.x) + ", " + detail::At(p.y) +
                            "; view x " + detail::At(view.x) + " to " + detail::At(view.x + view.width) + ", y " +
                            detail::At(view.y) + " to " + detail::At(view.y + view.height) + ")";
                break;
            }
            float shown = 0;
            std::string support;
            if (!detail::SupportShows(*h, view, shown, support)) {
                r.failure = where + "what the hero rests on (" + support + ") is off screen (" + detail::At(shown) +
                            " units of it show)";
                break;
            }
        }
        if (standInCamera) {
            engine::Transform& ct = camera->transform();
            ct.SetPosition({p.x + 7.1f, std::max(p.y, 0.f), ct.position().z});
        }
        if (referee && !endless ? referee->_stageEnded : p.x >= goal) {
            r.finished = true;
            break;
        }
        if (deaths > 0) {
            r.failure = "the hero died at x " + detail::At(p.x) + " after " + std::to_string(hits) + " hits (at x" +
                        hitPlaces + ")";
            break;
        }
        const engine::Rect view = camera->WorldBounds();
        if (!h->activeInHierarchy() || p.y + 0.5f < view.y) {
            r.failure = "the hero died (fell) at x " + detail::At(p.x);
            break;
        }
        if (p.x < view.x) {
            r.failure = "the hero fell behind the camera at x " + detail::At(p.x);
            break;
        }
        if (hits >= 3) {
            r.failure = "the hero died (three hits) at x " + detail::At(p.x) + " (hits at x" + hitPlaces + ")";
            break;
        }
    }
    if (!r.finished && r.failure.empty())
        r.failure = "time ran out after " + std::to_string(r.frames) + " frames at x " + detail::At(r.heroX);
    EventManager::OnHazardCollected.Remove(hitWatch);
    EventManager::OnHeroDead.Remove(deathWatch);
    r.taps = player.taps();
    return r;
}

} // namespace levelplay
