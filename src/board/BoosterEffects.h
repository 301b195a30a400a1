#pragma once

#include <vector>

#include "model/Enums.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tb {

class GameObject;
class ObjectPool;

// The bursts and flashes of boosters and powerups, drawn along their
// patterns from pooled effects (nothing is created during play):
//  - a line booster sweeps a beam along its line, sparks running out from
//    the booster cell by cell; a cross does both lines, a star all four rays;
//  - the bomb sends a shock ring out of the tapped tile;
//  - the colour bomb throws sparks from the tapped tile to every tile of
//    its colour;
//  - the crusher strikes one cell, the swap sparkles at both tiles.
// Effects return to their pools on their own once faded.
class BoosterEffects : public Behaviour {
  public:
    // Seconds a sweep takes to run one cell further.
    static constexpr float SweepSecondsPerCell = 0.025f;

    ObjectPool* beamPool = nullptr;
    ObjectPool* sparksPool = nullptr;
    ObjectPool* flashPool = nullptr;
    ObjectPool* shockPool = nullptr;

    // Registers the effect templates and makes the scene's effects object
    // with its pools.
    static BoosterEffects& Create();
    // The scene's effects, or null (a scene without a board).
    static BoosterEffects* Find();

    void Initialize();

    // A booster of `type` at `centre` (world): `rays` are the far ends of
    // the lines it clears, each paired with the booster cell.
    void PlayBooster(BoosterType type, Vec3 centre, const std::vector<Vec3>& rayEnds);
    void PlayBomb(Vec3 centre);
    void PlayColorBomb(Vec3 centre, const std::vector<Vec3>& targets, ColorTileType colour);
    void PlayCrusher(Vec3 at);
    void PlaySwap(Vec3 a, Vec3 b);

    // One beam from `from` to `to`, fading out; `width` in world units.
    void PlayBeam(Vec3 from, Vec3 to, float width, Color colour, float delay = 0);
    // A small burst of sparks at `at` after `delay` seconds.
    void PlaySparks(Vec3 at, Color colour, float delay = 0);
    // A soft flash of `size` world units.
    void PlayFlash(Vec3 at, float size, Color colour);
    // A ring of particles racing out of `at`.
    void PlayShock(Vec3 at, float speed, Color colour);

    // Effects started since the scene opened (tests and benchmarks read it).
    int PlayedCount() const { return played; }

  private:
    int played = 0;
    // A beam along the same line as one just started joins it (true) rather
    // than making another.
    bool JoinBeam(Vec3 from, Vec3 to, float width, Color colour);

    // When the flashes still glowing started (game seconds).
    std::vector<double> flashTimes;
    // The beams started lately, and the lines they light.
    struct LiveBeam {
        GameObject* beam;
        Vec3 from, to;
        float width;
        Color colour;
        double started;
    };
    std::vector<LiveBeam> liveBeams;
};

}  // namespace tb
