/*
 * Simulates particles in world space and adds them to the draw list as sprites or plain squares.
 * Play resets the cycle and emits a burst, Update ages and moves the particles and then emits new
 * ones, and Collect draws whatever is alive. Stopping emission leaves the simulation of live
 * particles running.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace engine::render {

void ParticleSystem::Start() {
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Play() {
    // Seeded on the first Play alone, so a replay continues the random sequence instead of
    // repeating it.
    if (!seeded_) {
        rng_.seed(static_cast<std::uint32_t>(seed) + 1u);
        seeded_ = true;
    }
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const Vector3 origin = transform().position();
    // Angle 0 points along x, so a quarter turn is added to aim along the up axis.
    const float up = transform().eulerAngles().z + 90.f;
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        float a = (up + (unit(rng_) - 0.5f) * spreadAngle) * Mathf::Deg2Rad;
        Vector2 dir{std::cos(a), std::sin(a)};
        const Vector2 at{origin.x + (unit(rng_) - 0.5f) * shapeScale.x, origin.y + (unit(rng_) - 0.5f) * shapeScale.y};
        // The minimum lifetime keeps the division by lifetime in Collect finite.
        particles_.push_back({at, dir * startSpeed, 0.f, std::max(0.001f, startLifetime)});
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector2 gravity{0, -9.81f * gravityModifier};
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    cycleTime_ += dt;
    // Fractions carry over between frames: at 10 per second and steps of 0.016 the debt reaches
    // 1.12 on the seventh step, emits one particle and keeps 0.12.
    emitDebt_ += emissionRate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= float(n);
    Emit(n);
    if (cycleTime_ >= duration) {
        if (looping) {
            // Keeps the overshoot for the next cycle. A step spanning several cycles still gives
            // one burst.
            cycleTime_ = std::fmod(cycleTime_, std::max(duration, 0.001f));
            Emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Collect(const Camera& camera, DrawList& list) {
    if (particles_.empty()) return;
    const Camera::DrawMapping map = camera.Mapping();
    const float ppu = map.pixelsPerUnit;
    const float half = startSize * ppu * 0.5f;
    const Color tint = material().color;
    const SortKey key = Key();
    vertices_.clear();
    for (const auto& p : particles_) {
        Color c = Color::Lerp(startColor, endColor, p.age / p.lifetime) * tint;
        Vector2 at = map.ToDraw({p.position.x, p.position.y, 0});
        if (sprite) {
            list.AddSprite(key, *sprite, {at.x - half, at.y - half, half * 2, half * 2}, c);
            continue;
        }
        Vertex a{{at.x - half, at.y - half}, c, {}}, b{{at.x + half, at.y - half}, c, {}};
        Vertex d{{at.x - half, at.y + half}, c, {}}, e{{at.x + half, at.y + half}, c, {}};
        vertices_.insert(vertices_.end(), {a, b, d, d, b, e});
    }
    list.AddTriangles(key, vertices_);
}

} // namespace engine::render
