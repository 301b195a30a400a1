/*
 * Registers builders under resource paths for the board's visuals: tiles, slots, blockers,
 * collectibles, cells, selection-line links and destruction effects. The path functions serve both
 * registration and lookup, so asking for a type's path leads to the template built here. Pieces go
 * through RegisterPiece, which clips their sprites to the board, while effects go through
 * RegisterOnce alone. A builder can run after the registering method has ended, so it captures
 * what it needs by value. Repeating Register changes nothing, because a path already taken is left
 * as it is.
 */
#include "board/PieceTemplates.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "board/Collectible.h"
#include "board/ObjectPool.h"
#include "board/PieceBehaviours.h"
#include "board/PlayerInputSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/engine/EntityBinding.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tweens/Tween.h"

namespace tb {

namespace {

// Sorting orders of the board's layers.
constexpr int kCellOrder = 0;
constexpr int kSlotOrder = 1;
constexpr int kPieceOrder = 2;
constexpr int kMarkOrder = 3;
constexpr int kLineOrder = 5;
// The glow uses this order and the main burst the one above it, so effects lie over pieces, marks
// and the selection line.
constexpr int kEffectOrder = 6;

// The burst colour of each fruit: strawberry, lemon, pear, blueberry, grape, cherry.
constexpr std::array<Color, 6> kTileColours = {{{0.92f, 0.23f, 0.19f, 1},
                                                {0.97f, 0.85f, 0.13f, 1},
                                                {0.36f, 0.8f, 0.28f, 1},
                                                {0.16f, 0.28f, 0.75f, 1},
                                                {0.8f, 0.56f, 0.95f, 1},
                                                {1.0f, 0.36f, 0.65f, 1}}};

// Makes the ending of a sprite name from an enum name, such as "Stone" to "stone". The cast to
// unsigned char is needed because std::tolower is undefined for a negative char.
std::string Lower(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// Hangs a sprite under root and returns its object, so that the caller can keep the pointer and
// switch the sprite on and off without touching the piece.
GameObject* Child(GameObject& root, const char* name, const char* sprite, int order) {
    GameObject& child = GameObject::Create(name, &root.transform());
    child.AddComponent<SpriteRenderer>(sprite, Vec2{1, 1}, order);
    return &child;
}

// A destruction effect: a burst of white particles tinted `colour`, with a
// few soft glows under it; it returns itself through AutoKillPooled once the
// longest particle has faded.
void Effect(GameObject& root, const char* sprite, Color colour, int count = 10) {
    auto& burst = root.AddComponent<ParticleBurst>();
    burst.sprite = sprite;
    burst.color = colour;
    burst.count = count;
    burst.sortingOrder = kEffectOrder + 1;
    burst.lifetime = 0.55f;
    burst.minSpeed = 1.5f;
    burst.maxSpeed = 3.5f;
    burst.minSize = 0.22f;
    burst.maxSize = 0.4f;

    GameObject& glowObject = GameObject::Create("Glow", &root.transform());
    auto& glow = glowObject.AddComponent<ParticleBurst>();
    glow.sprite = "particle_glow";
    // Each channel is lifted by 0.25 and capped at 1: the strawberry's 0.92, 0.23, 0.19 gives 1,
    // 0.48, 0.44. Alpha is 0.7 whatever the burst colour's alpha.
    glow.color = {std::min(1.0f, colour.r + 0.25f), std::min(1.0f, colour.g + 0.25f),
                  std::min(1.0f, colour.b + 0.25f), 0.7f};
    glow.count = 3;  // they all but overlap: three light as four do
    glow.sortingOrder = kEffectOrder;
    glow.lifetime = 0.4f;
    glow.minSpeed = 0.3f;
    glow.maxSpeed = 0.9f;
    glow.gravity = 0;
    glow.maxSpin = 0;
    glow.turned = false;  // round: no angle shows
    glow.minSize = 0.5f;
    glow.maxSize = 0.8f;
    glow.endScale = 1.4f;

    // Returning the copy deactivates the root and the glow under it together, so the delay has to
    // cover the longer of the two bursts.
    root.AddComponent<AutoKillPooled>().Delay = std::max(burst.Duration(), glow.Duration());
}

// The first builder for a path wins and a later one is dropped silently. Colour tiles, blockers
// and collectibles all use "Board/" plus the enum name, so no name may occur in two of those
// enums.
void RegisterOnce(const std::string& path, Resources::Template build) {
    if (!Resources::Exists(path)) {
        Resources::Register(path, std::move(build));
    }
}

// A piece of the board: its sprites (marks included) show only inside the
// board, so tiles dropping in from above appear at its top edge rather than
// in the room above it. Effects are not pieces: they may fly over the widgets.
void RegisterPiece(const std::string& path, Resources::Template build) {
    RegisterOnce(path, [build = std::move(build)](GameObject& root) {
        build(root);
        // Runs after build, when the child sprites exist, and includes inactive objects because
        // the marks of a tile are already hidden by then.
        for (SpriteRenderer* sprite : root.GetComponentsInChildren<SpriteRenderer>(true)) {
            sprite->clipped = true;
        }
    });
}

}  // namespace

std::string PieceTemplates::ColorTile(ColorTileType type) {
    return fmt::format("Board/{}", EnumName(type));
}
std::string PieceTemplates::Slot(SlotType type) {
    return fmt::format("Board/Slot{}", EnumName(type));
}
std::string PieceTemplates::Blocker(BlockerType type) {
    return fmt::format("Board/{}", EnumName(type));
}
std::string PieceTemplates::Collectible(CollectibleType type) {
    return fmt::format("Board/{}", EnumName(type));
}
std::string PieceTemplates::ColorParticles(ColorTileType type) {
    return fmt::format("Board/Particles/{}", EnumName(type));
}
std::string PieceTemplates::SlotParticles(SlotType type) {
    return fmt::format("Board/Particles/Slot{}", EnumName(type));
}
std::string PieceTemplates::BlockerParticles(BlockerType type) {
    return fmt::format("Board/Particles/{}", EnumName(type));
}
std::string PieceTemplates::CollectibleParticles(CollectibleType type) {
    return fmt::format("Board/Particles/{}", EnumName(type));
}

void PieceTemplates::Register() {
    RegisterColorTiles();
    RegisterSlots();
    RegisterBlockers();
    RegisterCollectibles();
    RegisterCells();
    RegisterSelectionLine();
}

void PieceTemplates::RegisterColorTiles() {
    const int tileLayer = Layers::NameToLayer("Tile");
    // The loop counts on the enum values running from 0 without gaps; the same index picks the
    // sprite, where 0 gives tile_color1, and the burst colour.
    for (int c = 0; c < EnumCount<ColorTileType>(); ++c) {
        const auto type = static_cast<ColorTileType>(c);
        RegisterPiece(ColorTile(type), [type, c, tileLayer](GameObject& root) {
            root.SetLayer(tileLayer);
            root.AddComponent<SpriteRenderer>(fmt::format("tile_color{}", c + 1), Vec2{1, 1},
                                              kPieceOrder);
            // Round, so that a finger cutting the corner between four tiles
            // reaches the diagonal one without touching the two beside it.
            root.AddComponent<CircleCollider2D>(0.45f);
            root.AddComponent<EntityBinding>();
            root.AddComponent<TileDataProxy>().Type = type;
            root.AddComponent<PieceAnimator>();
            // Added after the SpriteRenderer, since Tile::Awake reads the resting sorting order
            // from it and OnEnable restores that order on each reuse.
            Tile& tile = root.AddComponent<Tile>();
            tile.boosterMarker = Child(root, "BoosterMarker", "booster_marker", kMarkOrder);
            tile.horizontalArrows =
                Child(root, "HorizontalArrows", "arrows_horizontal", kMarkOrder);
            tile.verticalArrows = Child(root, "VerticalArrows", "arrows_vertical", kMarkOrder);
            tile.diagonalLeftArrows =
                Child(root, "DiagonalLeftArrows", "arrows_diagonal_left", kMarkOrder);
            tile.diagonalRightArrows =
                Child(root, "DiagonalRightArrows", "arrows_diagonal_right", kMarkOrder);
            tile.starMark = Child(root, "StarMark", "booster_star", kMarkOrder);
            for (GameObject* mark :
                 {tile.boosterMarker, tile.horizontalArrows, tile.verticalArrows,
                  tile.diagonalLeftArrows, tile.diagonalRightArrows, tile.starMark}) {
                // Tile::OnEnable hides the marks too, but it can run as the Tile is added, when
                // these pointers are still null and Show skips them.
                mark->SetActive(false);
            }
        });
        RegisterOnce(ColorParticles(type), [c](GameObject& root) {
            // kTileColours must hold an entry for each ColorTileType, in enum order, as c indexes
            // it directly.
            Effect(root, "particle_star", kTileColours[static_cast<size_t>(c)]);
        });
    }
}

void PieceTemplates::RegisterSlots() {
    const int slotLayer = Layers::NameToLayer("Slot");
    // Only Ice and Jelly get templates; SlotType::Normal has none here, so its path leads to
    // nothing registered by this code.
    RegisterPiece(Slot(SlotType::Ice), [slotLayer](GameObject& root) {
        root.SetLayer(slotLayer);
        root.AddComponent<SpriteRenderer>("slot_ice", Vec2{1, 1}, kSlotOrder);
        root.AddComponent<BoxCollider2D>(Vec2{1, 1});
        root.AddComponent<Ice>().Type = SlotType::Ice;
    });
    RegisterPiece(Slot(SlotType::Jelly), [slotLayer](GameObject& root) {
        root.SetLayer(slotLayer);
        root.AddComponent<SpriteRenderer>("slot_jelly", Vec2{1, 1}, kSlotOrder);
        root.AddComponent<BoxCollider2D>(Vec2{1, 1});
        root.AddComponent<Jelly>().Type = SlotType::Jelly;
    });
    for (const SlotType type : {SlotType::Ice, SlotType::Jelly}) {
        RegisterOnce(SlotParticles(type), [](GameObject& root) {
            Effect(root, "particle_shard", {0.8f, 0.95f, 1.0f, 1});
        });
    }
}

void PieceTemplates::RegisterBlockers() {
    const int blockerLayer = Layers::NameToLayer("Blocker");
    for (int b = 0; b < EnumCount<BlockerType>(); ++b) {
        const auto type = static_cast<BlockerType>(b);
        RegisterPiece(Blocker(type), [type, blockerLayer](GameObject& root) {
            root.SetLayer(blockerLayer);
            root.AddComponent<SpriteRenderer>(fmt::format("blocker_{}", Lower(EnumName(type))),
                                              Vec2{1, 1}, kPieceOrder);
            root.AddComponent<BoxCollider2D>(Vec2{1, 1});
            root.AddComponent<EntityBinding>();
            root.AddComponent<BlockerDataProxy>().Type = type;
            // The tb:: is needed because inside PieceTemplates the plain name Blocker means the
            // path function.
            tb::Blocker* blocker = nullptr;
            switch (type) {
                case BlockerType::Grass:
                    blocker = &root.AddComponent<Grass>();
                    break;
                case BlockerType::Stone:
                    blocker = &root.AddComponent<Stone>();
                    break;
                case BlockerType::Wood:
                    blocker = &root.AddComponent<Wood>();
                    break;
            }
            // Type is a field of the Blocker base, so it is set once for all the kinds. The
            // pointer stays null unless a case matched, so a new BlockerType needs its own case
            // above.
            blocker->Type = type;
        });
        RegisterOnce(BlockerParticles(type), [](GameObject& root) {
            Effect(root, "particle_shard", {0.75f, 0.7f, 0.6f, 1});
        });
    }
}

void PieceTemplates::RegisterCollectibles() {
    for (int k = 0; k < EnumCount<CollectibleType>(); ++k) {
        const auto type = static_cast<CollectibleType>(k);
        RegisterPiece(Collectible(type), [type](GameObject& root) {
            // Collectibles get no collider and no layer in this template, unlike tiles, slots and
            // blockers.
            root.AddComponent<SpriteRenderer>(fmt::format("collectible_{}", Lower(EnumName(type))),
                                              Vec2{1, 1}, kPieceOrder);
            root.AddComponent<EntityBinding>();
            root.AddComponent<CollectibleDataProxy>().Type = type;
            root.AddComponent<PieceAnimator>();
            root.AddComponent<tb::Collectible>();
        });
        RegisterOnce(CollectibleParticles(type), [](GameObject& root) {
            // Throws 14 pieces of confetti instead of the default 10; the glow under them stays at
            // 3.
            Effect(root, "particle_confetti", {1, 0.85f, 0.4f, 1}, 14);
        });
    }
}

void PieceTemplates::RegisterCells() {
    RegisterPiece(LightCell, [](GameObject& root) {
        root.AddComponent<SpriteRenderer>("cell_light", Vec2{1, 1}, kCellOrder);
    });
    RegisterPiece(DarkCell, [](GameObject& root) {
        root.AddComponent<SpriteRenderer>("cell_dark", Vec2{1, 1}, kCellOrder);
    });
}

void PieceTemplates::RegisterSelectionLine() {
    // One link of the selection line: its length runs along the local up
    // axis from the object's origin, half a unit before scaling (the chain
    // input scales it by twice the link's length and then fits the sprite).
    RegisterPiece(PlayerInputSystem::LinePrefabPath, [](GameObject& root) {
        // The sprite sits on a child because Fit must undo the root's stretch for it alone. A link
        // 0.8 long gives the root a y scale of 1.6; Fit puts the child at local y 0.25, which is
        // 0.4 along the link, its middle.
        GameObject& piece = GameObject::Create("Segment", &root.transform());
        piece.AddComponent<SpriteRenderer>("selection_segment", Vec2{1, 1}, kLineOrder);
        root.AddComponent<SelectionLineSegment>().sprite = &piece;
    });
}

}  // namespace tb
