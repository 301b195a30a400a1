#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/time/GameTime.h"

namespace tb {
namespace {

// One generator for every burst, made again when the root seed changes.
Random& Stream() {
    static std::uint64_t seed = Random::RootSeed();
    static Random random = Random::ForStream("particles");
    if (seed != Random::RootSeed()) {
        seed = Random::RootSeed();
        random = Random::ForStream("particles");
    }
    return random;
}

}  // namespace

void ParticleBurst::OnEnable() {
    pending_ = playOnEnable;
}

void ParticleBurst::Play() {
    pending_ = false;
    ++plays_;
    Random& random = Stream();
    const Vec3 origin = transform().position();
    particles_.clear();
    particles_.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.index = i;
        p.position = {origin.x, origin.y};
        // Evenly spread directions, each jittered, so a burst never clumps to one side.
        const float angle = (static_cast<float>(i) + random.Range(0.0f, 1.0f)) /
                            static_cast<float>(count) * 2 * std::numbers::pi_v<float>;
        const float speed = random.Range(minSpeed, maxSpeed);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.rotation = random.Range(0.0f, 360.0f);
        p.spin = random.Range(-maxSpin, maxSpin);
        p.size = random.Range(minSize, maxSize);
        p.lifetime = lifetime * (1 - random.Range(0.0f, std::clamp(lifetimeVariation, 0.0f, 1.0f)));
        particles_.push_back(p);
    }
}

void ParticleBurst::Update() {
    if (pending_) {
        Play();
        return;  // born where the object now is; they move from the next frame
    }
    const float dt = GameTime::deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

float ParticleBurst::SizeOf(const Particle& particle) const {
    const float t =
        particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
    return particle.size * (1 + (endScale - 1) * t);
}

float ParticleBurst::AlphaOf(const Particle& particle) const {
    const float t =
        particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
    // Full for the first part of its life, then fading out.
    return color.a * std::clamp((1 - t) / 0.6f, 0.0f, 1.0f);
}

}  // namespace tb
