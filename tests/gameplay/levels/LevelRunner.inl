#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "gameplay/EventManager.h"
#include "gameplay/controller/GameController.h"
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
        // The hero stays on screen while it plays: wholly inside the view's height, its middle
        // inside its width (until the stage ends and it runs off to the right).
        const bool ending = referee && (referee->_endingStage || referee->_stageEnded);
        if (h->activeInHierarchy() && !ending && !standInCamera) {
            const engine::Rect view = camera->WorldBounds();
            constexpr float kTolerance = 0.05f;
            if (p.y + 0.5f > view.y + view.height + kTolerance || p.y - 0.5f < view.y - kTolerance ||
                p.x < view.x || p.x > view.x + view.width) {
                r.failure = where + "the hero left the view (hero y " + detail::At(p.y) + ", view y " +
                            detail::At(view.y) + " to " + detail::At(view.y + view.height) + ")";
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
