#include "board/BoosterEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/ObjectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneGraph.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/GameTime.h"
#include "platform/tweens/Tween.h"

namespace tb {

namespace {

// Each path serves both as the template's key in Resources and as the name of its pool's object.
constexpr const char* kBeam = "Board/Effects/Beam";
constexpr const char* kSparks = "Board/Effects/Sparks";
constexpr const char* kFlash = "Board/Effects/Flash";
constexpr const char* kShock = "Board/Effects/Shock";

// Above the pieces and their destruction bursts.
constexpr int kBeamOrder = 8;
// One above the beam order, so sparks and shock particles draw over beams, flashes and rings.
constexpr int kSparkOrder = 9;

constexpr float kBeamSeconds = 0.45f;
constexpr float kFlashSeconds = 0.4f;
// Beams along one line started within this long of each other are joined.
constexpr double kJoinSeconds = 0.02;
// At most this many flashes at once: boosters going off together (the
// award's) light the board as much with three as with ten, at a third of
// the cost.
constexpr int kMostFlashes = 3;
// A particle holds its alpha for 40 % of its life, then fades: this short a
// flash shows about as much light as the old one fading out over 0.4 s.
constexpr float kFlashLife = 0.22f;

constexpr Color kBoosterGold = {1.0f, 0.74f, 0.26f, 1};
constexpr Color kSparkWhite = {1.0f, 0.96f, 0.78f, 1};
constexpr Color kBoosterCore = {1.0f, 0.97f, 0.85f, 1};
constexpr Color kBombOrange = {1.0f, 0.55f, 0.2f, 1};
constexpr Color kCrusherBlue = {0.55f, 0.85f, 1.0f, 1};

// The tile colours of the pieces, for the colour bomb's sparks.
constexpr Color kTileSparkColours[] = {{1.0f, 0.45f, 0.5f, 1},  {1.0f, 0.88f, 0.35f, 1},
                                       {0.55f, 0.95f, 0.5f, 1}, {0.5f, 0.75f, 1.0f, 1},
                                       {0.8f, 0.6f, 1.0f, 1},   {1.0f, 0.62f, 0.85f, 1}};

// Only configures the pool, as a child of the owner; BoosterEffects::Initialize calls its
// Initialize later, once the prefab and size are set.
ObjectPool* MakePool(GameObject& owner, const char* prefab, int size) {
    GameObject& object = GameObject::Create(prefab, &owner.transform());
    ObjectPool& pool = object.AddComponent<ObjectPool>();
    pool.Prefab = prefab;
    pool.InitialSize = size;
    return &pool;
}

GameObject* Take(ObjectPool* pool) {
    return pool ? pool->GetObject() : nullptr;
}

// Fades a sprite's alpha from its colour's to nothing.
void FadeOut(GameObject& effect, SpriteRenderer& sprite, float seconds, float delay) {
    const float from = sprite.color.a;
    Tweens::Value(&effect, from, 0.0f, seconds, [&sprite](float a) { sprite.color.a = a; })
        .SetDelay(delay)
        .SetEase(Ease::OutQuad);
}

// A path that is already registered keeps its template, so Create can run again for a later scene.
void RegisterOnce(const char* path, Resources::Template build) {
    if (!Resources::Exists(path)) {
        Resources::Register(path, std::move(build));
    }
}

void RegisterTemplates() {
    RegisterOnce(kBeam, [](GameObject& root) {
        root.AddComponent<SpriteRenderer>("effect_beam", Vec2{1, 0.5f}, kBeamOrder);
        root.AddComponent<AutoKillPooled>().Delay = kBeamSeconds + 0.6f;
    });
    RegisterOnce(kSparks, [](GameObject& root) {
        auto& burst = root.AddComponent<ParticleBurst>();
        burst.sprite = "particle_star";
        burst.count = 6;
        burst.sortingOrder = kSparkOrder;
        burst.lifetime = 0.45f;
        burst.minSpeed = 1.0f;
        burst.maxSpeed = 2.6f;
        burst.gravity = 2.0f;
        burst.minSize = 0.16f;
        burst.maxSize = 0.32f;
        burst.playOnEnable = false;  // started by PlaySparks, maybe after a delay
        root.AddComponent<AutoKillPooled>().Delay = 0.45f + 0.8f;
    });
    RegisterOnce(kFlash, [](GameObject& root) {
        // One soft glow that swells a little as it fades, drawn with the
        // particles (a faded copy of the glow rather than a modulated one).
        auto& burst = root.AddComponent<ParticleBurst>();
        burst.sprite = "particle_glow";
        burst.count = 1;
        burst.sortingOrder = kBeamOrder;
        burst.lifetime = kFlashLife;
        burst.lifetimeVariation = 0;
        burst.minSpeed = burst.maxSpeed = 0;
        burst.gravity = 0;
        burst.maxSpin = 0;
        burst.turned = false;
        burst.endScale = 1.15f;
        burst.playOnEnable = false;  // started by PlayFlash at its size
        root.AddComponent<AutoKillPooled>().Delay = kFlashSeconds + 0.05f;
    });
    RegisterOnce(kShock, [](GameObject& root) {
        GameObject& ring = GameObject::Create("Ring", &root.transform());
        ring.AddComponent<SpriteRenderer>("effect_ring", Vec2{3, 3}, kBeamOrder);
        auto& burst = root.AddComponent<ParticleBurst>();
        burst.sprite = "particle_glow";
        burst.count = 22;
        burst.sortingOrder = kSparkOrder;
        burst.lifetime = 0.4f;
        burst.lifetimeVariation = 0.1f;
        burst.gravity = 0;
        burst.maxSpin = 0;
        burst.turned = false;  // round: no angle shows
        burst.minSize = 0.35f;
        burst.maxSize = 0.55f;
        burst.endScale = 0.5f;
        root.AddComponent<AutoKillPooled>().Delay = 0.5f;
    });
}

}  // namespace

BoosterEffects& BoosterEffects::Create() {
    // Comes before the pools, which refer to the templates by path.
    RegisterTemplates();
    GameObject& root = GameObject::Create("BoosterEffects");
    BoosterEffects& effects = root.AddComponent<BoosterEffects>();
    // A star or a colour bomb on a 9 x 9 board lights some thirty cells at once.
    effects.beamPool = MakePool(root, kBeam, 32);
    effects.sparksPool = MakePool(root, kSparks, 72);
    effects.flashPool = MakePool(root, kFlash, 6);
    effects.shockPool = MakePool(root, kShock, 2);
    return effects;
}

// Searches the current scene on every call, so no pointer is kept across a scene change.
BoosterEffects* BoosterEffects::Find() {
    return SceneGraph::Current().FindObjectOfType<BoosterEffects>();
}

void BoosterEffects::Initialize() {
    for (ObjectPool* pool : {beamPool, sparksPool, flashPool, shockPool}) {
        if (pool) {
            pool->Initialize();
        }
    }
    played = 0;
    flashTimes.clear();
    liveBeams.clear();
}

bool BoosterEffects::JoinBeam(Vec3 from, Vec3 to, float width, Color colour) {
    const double now = GameTime::time();
    std::erase_if(liveBeams, [now](const LiveBeam& live) {
        return now - live.started > kJoinSeconds || !live.beam->activeSelf();
    });
    for (LiveBeam& live : liveBeams) {
        const Vec3 axis = live.to - live.from;
        const float length = axis.Length();
        if (live.width != width || !(live.colour == colour) || length <= 0) {
            continue;
        }
        const float ux = axis.x / length, uy = axis.y / length;
        // Where each end lies along the live beam, and how far beside it.
        auto along = [&](Vec3 p) { return (p.x - live.from.x) * ux + (p.y - live.from.y) * uy; };
        auto beside = [&](Vec3 p) {
            return std::abs((p.x - live.from.x) * uy - (p.y - live.from.y) * ux);
        };
        constexpr float kTouch = 1e-3f;
        const float a = along(from), b = along(to);
        if (beside(from) > kTouch || beside(to) > kTouch || std::max(a, b) < -kTouch ||
            std::min(a, b) > length + kTouch) {
            continue;
        }
        // One beam over both lines, as it would be drawn at once.
        const float first = std::min({0.0f, a, b}), last = std::max({length, a, b});
        const Vec3 start = live.from;
        live.from = {start.x + ux * first, start.y + uy * first, 0};
        live.to = {start.x + ux * last, start.y + uy * last, 0};
        live.beam->transform().SetPosition(
            {(live.from.x + live.to.x) / 2, (live.from.y + live.to.y) / 2, 0});
        live.beam->GetComponent<SpriteRenderer>()->size.x = last - first + 1.0f;
        return true;
    }
    return false;
}

void BoosterEffects::PlayBeam(Vec3 from, Vec3 to, float width, Color colour, float delay) {
    // Beams starting together along one line (a booster's two rays, boosters
    // of one row going off at once) are one beam: the same light for the
    // pixels of one.
    if (delay <= 0 && JoinBeam(from, to, width, colour)) {
        ++played;
        return;
    }
    GameObject* beam = Take(beamPool);
    if (!beam) {
        return;
    }
    ++played;
    const Vec3 delta = to - from;
    Transform& t = beam->transform();
    t.SetPosition({(from.x + to.x) / 2, (from.y + to.y) / 2, 0});
    t.localRotation = static_cast<float>(std::atan2(delta.y, delta.x) * 180.0 / std::numbers::pi);
    t.localScale = {1, 1, 1};
    auto* sprite = beam->GetComponent<SpriteRenderer>();
    // The beam reaches half a cell past both ends; its art fades at the tips.
    sprite->size = {delta.Length() + 1.0f, width};
    sprite->color = colour;
    sprite->color.a = delay > 0 ? 0.0f : colour.a;
    if (delay > 0) {
        Tweens::Value(beam, 0.0f, colour.a, 0.05f, [sprite](float a) {
            sprite->color.a = a;
        }).SetDelay(delay);
    }
    FadeOut(*beam, *sprite, kBeamSeconds, delay + 0.05f);
    if (delay <= 0) {
        liveBeams.push_back({beam, from, to, width, colour, GameTime::time()});
    }
}

void BoosterEffects::PlaySparks(Vec3 at, Color colour, float delay) {
    GameObject* sparks = Take(sparksPool);
    if (!sparks) {
        return;
    }
    ++played;
    sparks->transform().SetPosition(at);
    auto* burst = sparks->GetComponent<ParticleBurst>();
    burst->color = colour;
    if (delay <= 0) {
        burst->Play();
        return;
    }
    // The sequence is made on the sparks object itself, which holds the burst that the callback
    // starts.
    Tweens::MakeSequence(sparks).AppendInterval(delay).AppendCallback([burst] { burst->Play(); });
}

void BoosterEffects::PlayFlash(Vec3 at, float size, Color colour) {
    const double now = GameTime::time();
    std::erase_if(flashTimes, [now](double started) { return now - started >= kFlashLife; });
    if (static_cast<int>(flashTimes.size()) >= kMostFlashes) {
        return;
    }
    GameObject* flash = Take(flashPool);
    if (!flash) {
        return;
    }
    flashTimes.push_back(now);
    ++played;
    flash->transform().SetPosition(at);
    auto* burst = flash->GetComponent<ParticleBurst>();
    burst->minSize = burst->maxSize = size;
    burst->color = colour;
    burst->Play();
}

void BoosterEffects::PlayShock(Vec3 at, float speed, Color colour) {
    GameObject* shock = Take(shockPool);
    if (!shock) {
        return;
    }
    ++played;
    shock->transform().SetPosition(at);
    auto* burst = shock->GetComponent<ParticleBurst>();
    burst->color = colour;
    // The narrow speed range keeps the particles close together as a ring: a speed of 5.5 gives
    // 4.675 to 5.5.
    burst->minSpeed = speed * 0.85f;
    burst->maxSpeed = speed;
    if (Transform* ring = shock->transform().Find("Ring")) {
        auto* sprite = ring->gameObject().GetComponent<SpriteRenderer>();
        sprite->color = colour;
        // The fade runs on the child, since the ring's sprite is there and not on the root.
        FadeOut(ring->gameObject(), *sprite, 0.35f, 0.0f);
    }
}

void BoosterEffects::PlayBooster(BoosterType type, Vec3 centre, const std::vector<Vec3>& rayEnds) {
    PlayFlash(centre, type == BoosterType::Star ? 2.6f : 2.0f, kBoosterCore);
    const float width = type == BoosterType::Star ? 0.5f : 0.6f;
    for (const Vec3 end : rayEnds) {
        PlayBeam(centre, end, width, kBoosterGold);
        // Sparks run out from the booster, one cell at a time.
        const Vec3 delta = end - centre;
        // Counts cells along the longer axis, taking one world unit as one cell, so a diagonal
        // counts the same as a straight line. A delta of (3, -3) gives 3 cells, with sparks at
        // 1/3, 2/3 and the end after 0.025, 0.05 and 0.075 s. A ray of no length gives 0 cells, so
        // the loop is skipped and nothing is divided by zero.
        const int cells =
            static_cast<int>(std::lround(std::max(std::abs(delta.x), std::abs(delta.y))));
        for (int k = 1; k <= cells; ++k) {
            const float share = static_cast<float>(k) / static_cast<float>(cells);
            PlaySparks({centre.x + delta.x * share, centre.y + delta.y * share, 0}, kSparkWhite,
                       SweepSecondsPerCell * static_cast<float>(k));
        }
    }
}

void BoosterEffects::PlayBomb(Vec3 centre) {
    PlayFlash(centre, 3.4f, {1.0f, 0.8f, 0.5f, 1});
    PlayShock(centre, 5.5f, kBombOrange);
}

void BoosterEffects::PlayColorBomb(Vec3 centre, const std::vector<Vec3>& targets,
                                   ColorTileType colour) {
    // The clamp keeps the index inside the six-colour table; a value beyond either end takes the
    // nearest entry.
    const Color tint = kTileSparkColours[std::clamp(ToInt(colour), 0, 5)];
    PlayFlash(centre, 2.4f, {0.95f, 0.85f, 1.0f, 1});
    for (size_t k = 0; k < targets.size(); ++k) {
        // Targets light up in list order, 0.02 s apart: the tenth gets its beam at 0.18 s and its
        // sparks at 0.23 s.
        const float delay = 0.02f * static_cast<float>(k);
        PlayBeam(centre, targets[k], 0.28f, tint, delay);
        PlaySparks(targets[k], tint, delay + 0.05f);
    }
}

void BoosterEffects::PlayCrusher(Vec3 at) {
    // A hammer blow: a white flash, a tight ring and chips flying off.
    PlayFlash(at, 2.2f, {0.9f, 0.97f, 1.0f, 1});
    // Slower than the bomb's 5.5, so the ring stays closer to the struck cell.
    PlayShock(at, 3.5f, kCrusherBlue);
    PlaySparks(at, {1, 1, 1, 1});
    PlaySparks(at, kCrusherBlue, 0.06f);
}

// The order of the two tiles only turns the beam by half a circle; both ends get the same sparks.
void BoosterEffects::PlaySwap(Vec3 a, Vec3 b) {
    PlayBeam(a, b, 0.3f, {0.75f, 1.0f, 0.8f, 0.9f});
    PlaySparks(a, {0.75f, 1.0f, 0.8f, 1});
    PlaySparks(b, {0.75f, 1.0f, 0.8f, 1});
}

}  // namespace tb
