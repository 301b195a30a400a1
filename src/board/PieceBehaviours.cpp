#include "board/PieceBehaviours.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tweens/Tween.h"

namespace tb {

namespace {

void Show(GameObject* object, bool visible) {
    if (object) {
        object->SetActive(visible);
    }
}

}  // namespace

void PieceAnimator::SetTrigger(std::string_view trigger) {
    Transform& t = transform();
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    // Killing the old tween first keeps two tweens from pulling at one scale. An unrecognised
    // trigger gets this far too, and leaves the scale where the old tween stopped.
    scaleTween.Kill();
    if (trigger == "Pressed") {
        scaleTween = Tweens::Scale(t, 1.15f, 0.1f).SetEase(Ease::OutQuad);
    } else if (trigger == "Idle") {
        scaleTween = Tweens::Scale(t, 1.0f, 0.1f).SetEase(Ease::OutQuad);
    } else if (trigger == "Falling") {
        // A small squash on landing.
        t.localScale = {1.08f, 0.9f, 1.0f};
        scaleTween = Tweens::Scale(t, 1.0f, 0.15f).SetEase(Ease::OutQuad);
    }
}

void PieceAnimator::OnDisable() {
    // Kill before resetting, or the tween could overwrite the scale of 1 afterwards.
    scaleTween.Kill();
    transform().localScale = {1, 1, 1};
}

void Tile::Awake() {
    if (const auto* sprite = gameObject().GetComponent<SpriteRenderer>()) {
        // Remembered so that OnEnable has an order to go back to.
        restingSortingOrder = sprite->sortingOrder;
    }
}

void Tile::OnEnable() {
    transform().localScale = {1, 1, 1};
    if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) {
        sprite->sortingOrder = restingSortingOrder;
    }
    Show(boosterMarker, false);
    Show(horizontalArrows, false);
    Show(verticalArrows, false);
    Show(diagonalLeftArrows, false);
    Show(diagonalRightArrows, false);
    Show(starMark, false);
}

void Tile::OnDisable() {
    transform().localScale = {1, 1, 1};
}

void Tile::AddBooster(BoosterType type) {
    Show(boosterMarker, true);
    Show(horizontalArrows, false);
    Show(verticalArrows, false);
    Show(diagonalLeftArrows, false);
    Show(diagonalRightArrows, false);
    Show(starMark, false);
    switch (type) {
        case BoosterType::Horizontal:
            Show(horizontalArrows, true);
            break;
        case BoosterType::Vertical:
            Show(verticalArrows, true);
            break;
        case BoosterType::DiagonalLeft:
            Show(diagonalLeftArrows, true);
            break;
        case BoosterType::DiagonalRight:
            Show(diagonalRightArrows, true);
            break;
        case BoosterType::Cross:
            Show(horizontalArrows, true);
            Show(verticalArrows, true);
            break;
        case BoosterType::Star:
            // Eight arrows would hide the tile: rays round its rim instead.
            Show(starMark, true);
            break;
    }
}

void SelectionLineSegment::Fit() {
    if (!sprite) {
        return;
    }
    // The object spans its own local y from 0 to 0.5 before scaling, so the
    // link's length is half its y scale.
    const Vec3 scale = transform().localScale;
    const float length = 0.5f * scale.y;
    Transform& t = sprite->transform();
    t.localPosition = {0, 0.25f, 0};
    t.localRotation = 90.0f;
    // Sprites take their size from the axes' scales alone: cancel the link's
    // stretch so that the sprite is `length` long and `thickness` wide.
    const float along = scale.y != 0 ? length / scale.x : 0.0f;
    const float across = scale.y != 0 ? thickness / scale.y : 0.0f;
    // For a link of length 1 the object's scale is {2, 2, 1}: along is 1 / 2 = 0.5 and across is
    // 0.3 / 2 = 0.15, which the parent's scale turns back into 1 and 0.3. The centre at y 0.25
    // lands at 0.5, halfway along.
    t.localScale = {along, across, 1};
}

}  // namespace tb
