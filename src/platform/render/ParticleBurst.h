#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tb {

// A world-space burst of sprite particles (destruction effects): `count`
// particles leave the object's position in random directions, spin, fall
// under gravity, shrink and fade over their lifetime. Enabling the object
// plays it on its next update (pools activate an effect before placing it),
// so pooled effects restart each time they are taken; Play() restarts it at
// once. The particles live in world space once emitted.
// Randomness comes from the "particles" stream, so a seeded run repeats.
// Headless runs keep the timing; the SDL backend draws the particles.
class ParticleBurst : public Behaviour {
  public:
    struct Particle {
        Vec2 position;                 // world units
        Vec2 velocity;                 // world units a second
        float rotation = 0, spin = 0;  // degrees, degrees a second
        float size = 0;                // world units at birth
        float age = 0, lifetime = 1;   // seconds
        int index = 0;                 // its place in the burst's birth order
    };

    std::string sprite = "particle_glow";
    Color color;  // tint; particles fade from its alpha to nothing
    int sortingOrder = 6;
    int count = 12;
    float lifetime = 0.6f;           // seconds, the longest a particle lives
    float lifetimeVariation = 0.3f;  // share of `lifetime` a particle may live less
    float minSpeed = 1.5f, maxSpeed = 4;
    float maxSpin = 360;
    float gravity = 6;  // world units a second squared, downwards
    float minSize = 0.25f, maxSize = 0.45f;
    float endScale = 0.2f;  // size at the end of life, as a share of the size at birth
    // Whether particles are drawn turned by their rotation; off for round
    // art (a soft glow), which looks the same at any angle.
    bool turned = true;
    bool playOnEnable = true;

    void Play();
    void Stop() {
        particles_.clear();
        pending_ = false;
    }
    // Whether the burst is about to start or any particle is still alive.
    bool IsPlaying() const { return pending_ || !particles_.empty(); }
    // How long a burst lasts at most.
    float Duration() const { return lifetime; }
    const std::vector<Particle>& Particles() const { return particles_; }
    // How many times the burst has started: a pooled burst played again is
    // a new burst to whoever draws it.
    std::uint64_t Plays() const { return plays_; }
    // A living particle's size (world units) and alpha now.
    float SizeOf(const Particle& particle) const;
    float AlphaOf(const Particle& particle) const;

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Update() override;

  private:
    std::vector<Particle> particles_;
    std::uint64_t plays_ = 0;
    bool pending_ = false;
};

}  // namespace tb
