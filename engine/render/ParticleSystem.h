#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine::render {

// A small particle system simulated on game time in world space: a burst when it starts,
// then `emissionRate` particles a second for `duration` seconds (again and again when
// looping). Particles fly from the object within `spreadAngle` degrees around its up axis,
// fade from startColor to endColor over their life and fall by gravityModifier * 9.81.
// Its own random source (from `seed`) keeps the game's random sequence untouched.
class ParticleSystem final : public Renderer {
public:
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.1f;              // world units
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float emissionRate = 10;             // particles per second
    int burstCount = 0;                  // particles at each start of a cycle
    float spreadAngle = 360;
    Vector3 shapeScale{0, 0, 0};         // the emission box; z is not used
    float gravityModifier = 0;
    int maxParticles = 1000;
    int seed = 1;
    std::shared_ptr<Sprite> sprite;      // null: square particles

    void Play();
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void Start() override;
    void Update() override;
    void Collect(const Camera& camera, DrawList& list) override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age, lifetime;
    };
    void Simulate(float dt);

    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    std::minstd_rand rng_{1};
    bool playing_ = false;
    bool seeded_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
};

} // namespace engine::render
