#pragma once

#include <string_view>

#include "model/Enums.h"
#include "platform/core/Component.h"
#include "platform/tweens/Tween.h"

namespace tb {

// Plays the named animation triggers of a piece visual ("Pressed", "Idle",
// "Falling") as short scale tweens of the object.
class PieceAnimator : public Behaviour {
  public:
    void SetTrigger(std::string_view trigger);
    void OnDisable() override;

  private:
    Tween scaleTween;  // only its own tween is replaced, never a move of the piece
};

// On every colour-tile visual: the piece can be chained, crushed and can carry
// a booster, shown by a marker and arrows.
class Tile : public Behaviour {
  public:
    GameObject* boosterMarker = nullptr;
    GameObject* horizontalArrows = nullptr;
    GameObject* verticalArrows = nullptr;
    GameObject* diagonalLeftArrows = nullptr;
    GameObject* diagonalRightArrows = nullptr;
    // The star booster's rays round the rim.
    GameObject* starMark = nullptr;

    void Awake() override;
    // A tile comes out of its pool as authored: plain, at its own size and
    // drawing order (a shuffle cut short may have left it drawn on top).
    void OnEnable() override;
    void OnDisable() override;
    // Shows the booster marker and the arrows of the booster type.
    void AddBooster(BoosterType type);

  private:
    int restingSortingOrder = 0;
};

// What a piece visual shows; copied into its entity when the piece is placed.
class TileDataProxy : public Component {
  public:
    ColorTileType Type = ColorTileType::Color1;
};

class BlockerDataProxy : public Component {
  public:
    BlockerType Type = BlockerType::Grass;
};

class CollectibleDataProxy : public Component {
  public:
    CollectibleType Type = CollectibleType::Cake;
};

// One link of the selection line. The chain input turns the link's object so
// that its local up axis runs along the link and stretches it along that axis
// by twice the link's length; Fit then lays the sprite along the link at its
// own thickness (the line art runs along its width).
class SelectionLineSegment : public Behaviour {
  public:
    GameObject* sprite = nullptr;  // a child whose local x runs along the link
    float thickness = 0.3f;        // world units across the link

    void Fit();
};

// The layer under a piece (ice, jelly).
class Slot : public Component {
  public:
    SlotType Type = SlotType::Normal;
};
class Ice : public Slot {};
class Jelly : public Slot {};

// An obstacle visual.
class Blocker : public Component {
  public:
    BlockerType Type = BlockerType::Grass;
};
class Grass : public Blocker {};
class Stone : public Blocker {};
class Wood : public Blocker {};

}  // namespace tb
