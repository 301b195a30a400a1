/*
 * Teaches game mechanics with cards shown one at a time over the level. The first Update with a
 * level and a host plans a queue from the mechanics the player has not seen; later ones show the
 * front card when the board rests, hide it under popups and drop everything once the level is
 * decided. Show fills the card, Place measures the screen and puts the card, rings and hand on it,
 * and Skip ends it. The `current` card and the `visible` flag are separate, because a card covered
 * by a popup is still current.
 */
#include "play/Tutorials.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "board/Board.h"
#include "board/PlayerInputSystem.h"
#include "model/Enums.h"
#include "model/FileUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/files/Files.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/strings/Strings.h"
#include "platform/time/GameTime.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/BoardRest.h"
#include "play/GameWidgetsLayout.h"
#include "play/TutorialCardPlacement.h"
#include "progress/PlayerProgress.h"
#include "progress/TipsSettings.h"
#include "shell/PopupTemplates.h"

namespace tb {

Tutorials* Tutorials::Instance = nullptr;

namespace {

// Above the game screen's canvas, below the coin bar shown over purchases.
constexpr int kTutorialCanvasOrder = 12;
constexpr Vec2 kCardSize{960, 380};
constexpr float kCardMargin = 24;
constexpr float kHandSeconds = 0.55f;
const Color kInk{0.29f, 0.14f, 0.47f, 1};

// What each level's record holds, remembered for the process per levels
// folder (a test may switch folders).
MechanicIntroductions& Introductions(int boosterChainLength) {
    static std::map<std::pair<std::string, int>, MechanicIntroductions> byFolder;
    // The booster length is part of the key because the introductions are worked out with it; the
    // same folder with another length gets its own entry.
    const auto key = std::make_pair(FileUtils::LevelsDirectory(), boosterChainLength);
    auto it = byFolder.find(key);
    if (it == byFolder.end()) {
        auto load = [](int number) -> std::optional<LevelData> {
            if (!Files::Exists(FileUtils::LevelFilePath(number))) {
                return std::nullopt;  // a gap in the authored levels holds nothing
            }
            return FileUtils::LoadLevel(number);
        };
        it = byFolder.emplace(key, MechanicIntroductions(load, boosterChainLength)).first;
    }
    return it->second;
}

// Reads the level's own flag for the powerup; a type outside the four counts as not offered.
bool PowerupOffered(const LevelData& level, PowerupType type) {
    switch (type) {
        case PowerupType::Crusher:
            return level.IsCrusherAvailable;
        case PowerupType::Bomb:
            return level.IsBombAvailable;
        case PowerupType::Swap:
            return level.IsSwapAvailable;
        case PowerupType::ColorBomb:
            return level.IsColorBombAvailable;
    }
    return false;
}

GameObject& UiChild(const std::string& name, GameObject& parent, RectTransform rect) {
    GameObject& object = GameObject::Create(name, &parent.transform());
    object.AddComponent<RectTransform>(rect);
    return object;
}

// A missing object or one without a RectTransform gives an empty Rect, which Place recognises by
// its zero height and replaces with a fallback or leaves out.
Rect RectOf(GameObject* object) {
    const auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->ScreenRect() : Rect{};
}

}  // namespace

// Builds the string keys, and most picture names, from the mechanic's id, so changing an id also
// means renaming its strings and sprites. An id of "ice", for example, would give
// "tutorial.ice.title" and "slot_ice".
TutorialContent ContentOf(Mechanic mechanic) {
    const std::string id(MechanicId(mechanic));
    std::string picture;
    switch (mechanic) {
        case Mechanic::Chain:
            picture = "tile_color1";
            break;
        case Mechanic::Booster:
            picture = "arrows_horizontal";
            break;
        case Mechanic::Stone:
        case Mechanic::Wood:
        case Mechanic::Grass:
            picture = "blocker_" + id;
            break;
        case Mechanic::Ice:
        case Mechanic::Jelly:
            picture = "slot_" + id;
            break;
        case Mechanic::Cake:
        case Mechanic::Cupcake:
        case Mechanic::Donut:
            picture = "collectible_" + id;
            break;
        case Mechanic::Holes:
            picture = "tutorial_holes";
            break;
        case Mechanic::Timed:
            picture = "icon_clock";
            break;
        case Mechanic::Crusher:
        case Mechanic::Bomb:
        case Mechanic::Swap:
        case Mechanic::ColorBomb:
            picture = "powerup_" + id;
            break;
    }
    return {fmt::format("tutorial.{}.title", id), fmt::format("tutorial.{}.text", id), picture};
}

bool Tutorials::HelpOnInThisRun() {
    const char* value = std::getenv("TUMBLEBERRY_FIRST_TIME_HELP");
    // Only the exact value "off" turns help off; an unset variable or another value leaves it on.
    return !(value && std::string_view(value) == "off");
}

void Tutorials::Awake() {
    Instance = this;
    Build();
}

void Tutorials::OnDestroy() {
    // Lets go of the board, since no later Update of this object could do it.
    if (LevelHelpHost* host = HelpHostOnBoard()) {
        host->SetTutorialHoldsBoard(false);
    }
    // A newer instance may have taken the pointer in its Awake already; then it is left alone.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void Tutorials::Build() {
    GameObject& root = GameObject::Create("TutorialCanvas");
    root.AddComponent<RectTransform>(RectTransform::Stretch());
    root.AddComponent<Canvas>(kTutorialCanvasOrder);
    canvas = &root;

    blocker = &UiChild("TutorialBlocker", root, RectTransform::Stretch());
    Image& dim = blocker->AddComponent<Image>("overlay_dim");
    dim.color.a = 0.35f;
    blocker->AddComponent<Button>().onClick.AddListener([this] { OnTapped(); });

    highlights = &UiChild("TutorialHighlights", root, RectTransform::Stretch());

    // The last pair is the pivot as a fraction of the 160-pixel image: 30 and 12.5 pixels in from
    // its corner. That point, not the image's middle, lands on the cell the hand is moved to.
    hand = &UiChild("TutorialHand", root,
                    RectTransform({0, 0}, {160, 160}, {}, {24.0f / 128, 10.0f / 128}));
    hand->AddComponent<Image>("tutorial_hand").raycastTarget = false;

    // The pivot is the middle of the top edge, so Place can set the card by its top and the card
    // scales downwards from there.
    card = &UiChild("TutorialCard", root, RectTransform({0, 0}, kCardSize, {}, {0.5f, 0}));
    Image& panel = card->AddComponent<Image>("panel");
    panel.sliceBorder = 56;
    card->AddComponent<Button>().onClick.AddListener([this] { OnTapped(); });

    GameObject& pictureObject =
        UiChild("TutorialPicture", *card, RectTransform({0, 0.5f}, {210, 210}, {150, -10}));
    picture = &pictureObject.AddComponent<Image>("tile_color1");
    picture->raycastTarget = false;

    GameObject& titleObject =
        UiChild("TutorialTitle", *card, RectTransform({0, 0}, {640, 90}, {280, 40}, {0, 0}));
    title = &titleObject.AddComponent<Text>("", 66, kInk);
    title->alignment = Text::Align::Left;
    title->wrap = false;

    GameObject& textObject =
        UiChild("TutorialText", *card, RectTransform({0, 0}, {640, 190}, {280, 128}, {0, 0}));
    text = &textObject.AddComponent<Text>("", 46, Color{0.23f, 0.16f, 0.33f, 1});
    text->alignment = Text::Align::Left;
    text->verticalAlignment = Text::VerticalAlign::Top;

    GameObject& skipObject =
        UiChild("TutorialSkipText", *card, RectTransform({1, 1}, {520, 50}, {-40, -28}, {1, 1}));
    skipText = &skipObject.AddComponent<Text>("", 34, Color{0.49f, 0.33f, 0.67f, 1});
    skipText->alignment = Text::Align::Right;

    // Everything stays built but inactive until Show switches the canvas on.
    root.SetActive(false);
}

void Tutorials::PlanLevel(const ILevelInPlay& session) {
    // Set before the early returns, so that a level with nothing to teach is not planned again on
    // each Update.
    planned = true;
    const LevelData& level = *session.LevelData();
    const int boosterLength = session.Configuration().NumTilesNeededForRegularBooster;
    std::vector<Mechanic> unseen;
    for (const Mechanic mechanic : AllMechanics()) {
        if (!TipsSettings::IsTutorialSeen(MechanicId(mechanic))) {
            unseen.push_back(mechanic);
        }
    }
    if (unseen.empty()) {
        return;
    }
    bool teachesChain = false;
    for (const Mechanic mechanic : Introductions(boosterLength).IntroducedBy(level, unseen)) {
        // A powerupButton of -1 means the card points at no button; Place tests for this.
        Card next{mechanic, {}, -1};
        if (mechanic == Mechanic::Chain) {
            teachesChain = true;  // its cells come from the board when it shows
        } else {
            next.cells = CellsOf(level, mechanic, boosterLength);
        }
        queue.push_back(std::move(next));
    }
    // A level that teaches the chain adds no cards for powerups the player merely owns.
    if (teachesChain) {
        return;
    }
    for (int i = 0; i < EnumCount<PowerupType>(); ++i) {
        const auto type = static_cast<PowerupType>(i);
        const std::optional<Mechanic> mechanic = PowerupMechanic(type);
        // A card about an owned powerup needs all three: the level offers it, at least one unit is
        // in store and its mechanic is unseen.
        if (mechanic && PowerupOffered(level, type) && PlayerProgress::PowerupUnits(type) > 0 &&
            std::find(unseen.begin(), unseen.end(), *mechanic) != unseen.end()) {
            // The enum's value doubles as the index into kPowerupButtons when Place looks for the
            // button to ring.
            queue.push_back(Card{*mechanic, {}, i});
        }
    }
}

bool Tutorials::BoardAtRest(const ILevelInPlay& session) const {
    const Board* board = BoardInPlay();
    // An armed powerup is waiting for a tap of its own, so a new card holds off until it is used
    // or put away.
    return board && IsBoardAtRest(*board) && !session.IsPowerupArmed();
}

void Tutorials::Update() {
    ILevelInPlay* session = LevelOnBoard();
    LevelHelpHost* host = HelpHostOnBoard();
    // Leaves `planned` false while the level or host is not there yet, so planning waits for them.
    if (!session || !host || !session->LevelData() || !HelpOnInThisRun()) {
        return;
    }
    if (!planned) {
        PlanLevel(*session);
    }
    // Cards still queued are dropped without being marked as seen, so a later level may plan them
    // again.
    if (host->IsDecided()) {
        queue.clear();
        if (current) {
            Skip();
        }
        return;
    }
    // Tested before the current card and the queue, so no new card opens under a popup either.
    // `current` is kept, and the branch below brings the card back once the popup is gone.
    if (host->OpenPopupCountBesideTutorial() > 0) {
        // A popup or notice came over the card: it waits below, out of sight.
        if (visible) {
            canvas->SetActive(false);
            visible = false;
        }
        host->SetTutorialHoldsBoard(false);
        return;
    }
    if (current) {
        if (!visible) {
            canvas->SetActive(true);
            visible = true;
            // Measures everything again, as the stored ring and card positions date from before
            // the popup.
            Place(*current);
        }
        // A card that takes the tap holds the board until skipped: the press
        // that skips it is the card's. Level 1's card leaves the board to the
        // player, whose first chain ends it.
        host->SetTutorialHoldsBoard(takesTap);
        if (!takesTap) {
            const Board* board = BoardInPlay();
            // Compares with the count taken when the card was shown: if that was 4, the card ends
            // as soon as the count is no longer 4. Without an input system only the tap can end
            // it.
            const PlayerInputSystem* input = board ? board->Input() : nullptr;
            // The chain it asks for, or a tap anywhere, ends it.
            if ((input && input->AcceptedChainCount() != chainsAtShow) || Pointer::WentUp()) {
                Skip();
            }
        }
        return;
    }
    if (!queue.empty() && BoardAtRest(*session)) {
        Card next = std::move(queue.front());
        // Taken off the queue before it is shown, so each planned card shows once.
        queue.erase(queue.begin());
        Show(std::move(next), *host);
    }
}

void Tutorials::Show(Card next, LevelHelpHost& host) {
    const TutorialContent content = ContentOf(next.mechanic);
    // Marked on showing rather than on dismissal, so a card cut short by leaving the level is not
    // planned again.
    TipsSettings::MarkTutorialSeen(MechanicId(next.mechanic));
    Log::Info(fmt::format("Tutorial \"{}\" shows", MechanicId(next.mechanic)));
    const Board* board = BoardInPlay();
    if (next.mechanic == Mechanic::Chain && board) {
        std::vector<int> chain = board->SuggestedChain();
        // Rings at most the first three cells of the suggestion; a shorter chain is kept whole,
        // and an empty one gives no rings and no hand.
        chain.resize(std::min<size_t>(chain.size(), 3));
        for (const int cell : chain) {
            const TilePosition at = board->PositionOf(cell);
            next.cells.emplace_back(at.X, at.Y);
        }
    }
    // Decides how the card ends, and must be set before Place, which uses it to switch the
    // blocker.
    takesTap = next.mechanic != Mechanic::Chain;
    title->text = Strings::Get(content.titleKey);
    text->text = Strings::Get(content.textKey);
    skipText->text = takesTap ? Strings::Get("tutorial.tap_to_continue") : std::string();
    picture->sprite = content.picture;
    const PlayerInputSystem* input = board ? board->Input() : nullptr;
    chainsAtShow = input ? input->AcceptedChainCount() : 0;
    shownAt = GameTime::time();
    current = std::move(next);
    canvas->SetActive(true);
    visible = true;
    // Has to run before the growing tween: it works out cardScale and sets the card to that full
    // size, which the lines below then override. With a cardScale of 0.8 the card grows from 0.48
    // to 0.8.
    Place(*current);
    host.SetTutorialHoldsBoard(takesTap);
    // The card grows in.
    card->transform().localScale = {0.6f * cardScale, 0.6f * cardScale, 1};
    Tweens::Scale(card->transform(), cardScale, kAnimateInSeconds).SetEase(Ease::OutBack);
}

void Tutorials::Place(const Card& shown) {
    const Rect area = RectOf(canvas);
    const Board* board = BoardInPlay();
    Camera* camera = Camera::Main();
    auto* widgets = SceneGraph::Current().FindObjectOfType<GameWidgetsLayout>();
    GameObject* widgetsRoot = widgets ? &widgets->gameObject() : nullptr;
    const Rect topBar = widgetsRoot ? RectOf(FindDescendant(*widgetsRoot, "TopBar")) : Rect{};
    const Rect strip = widgetsRoot ? RectOf(FindDescendant(*widgetsRoot, "CrusherButton")) : Rect{};
    // Without a measurable top bar the top fifth of the canvas is kept free, and without a
    // measurable strip the space below 85% of its height.
    const float top = topBar.height > 0 ? topBar.y + topBar.height : area.y + area.height * 0.2f;
    const float bottom = strip.height > 0 ? strip.y : area.y + area.height * 0.85f;

    // The rings over the cells it is about (or the powerup button).
    for (Transform* old : std::vector<Transform*>(highlights->transform().children())) {
        // The loop walks a copy of the child list, so removing a child cannot upset it. Hiding the
        // old ring first takes it off the screen whenever the object itself goes.
        old->gameObject().SetActive(false);
        GameObject::Destroy(old->gameObject());
    }
    std::vector<Vec2> marks;
    Vec2 markSize{0, 0};
    // A powerup card rings its button, a little larger than the button itself; other cards ring
    // board cells. A button that is not found leaves the card without a ring.
    if (shown.powerupButton >= 0 && widgetsRoot) {
        const Rect button = RectOf(
            FindDescendant(*widgetsRoot, GameWidgetsLayout::kPowerupButtons[shown.powerupButton]));
        if (button.height > 0) {
            marks.push_back(button.Center());
            markSize = {button.width * 1.15f, button.height * 1.15f};
        }
    } else if (board && camera && board->HasBoard()) {
        for (const auto& [column, row] : shown.cells) {
            // Cells outside the board are skipped, as their index could not be used on
            // TilePositions.
            if (board->Contains(column, row)) {
                const Vec3 world =
                    board->TilePositions[static_cast<size_t>(board->IndexOf(column, row))];
                marks.push_back(camera->WorldToScreen(world));
            }
        }
        // Projecting two points one sprite apart and taking the difference gives a cell's width on
        // screen, whatever the camera's position. The ring is 12% wider than that.
        const Vec2 a = camera->WorldToScreen({0, 0, 0});
        const Vec2 b = camera->WorldToScreen({board->SpriteWidth, 0, 0});
        const float cell = std::abs(b.x - a.x) * 1.12f;
        markSize = {cell, cell};
    }
    // Marks are screen positions; taking off the canvas's corner turns them into positions inside
    // it, for the rings and the hand alike.
    handPath.clear();
    for (const Vec2 mark : marks) {
        GameObject& ring =
            UiChild("TutorialHighlight", *highlights,
                    RectTransform({0, 0}, markSize, {mark.x - area.x, mark.y - area.y}));
        ring.AddComponent<Image>("tutorial_ring").raycastTarget = false;
        handPath.emplace_back(mark.x - area.x, mark.y - area.y);
    }

    // The card: clear of the goals and of the rows it talks about
    // (TutorialCardPlacement.h).
    CardRoom room;
    room.barBottom = top;
    room.stripTop = bottom;
    room.screenBottom = area.y + area.height;
    // Stand in when there is no board to measure: both gaps beside the board are then zero high,
    // so PlaceTutorialCard looks to the space between bar and strip instead.
    room.boardTop = top;
    room.boardBottom = bottom;
    room.pointsAtStrip = shown.powerupButton >= 0;
    if (board && camera && board->HasBoard() && !board->TilePositions.empty()) {
        const Vec2 a = camera->WorldToScreen({0, 0, 0});
        const Vec2 b = camera->WorldToScreen({0, board->SpriteHeight, 0});
        const float halfCell = std::abs(b.y - a.y) / 2;
        // Each edge starts at the opposite limit, so the first cells pull it to the real one.
        // Positions are cell centres, hence the half cell added on each side.
        float boardTop = bottom, boardBottom = top;
        for (const Vec3& cell : board->TilePositions) {
            const float y = camera->WorldToScreen(cell).y;
            boardTop = std::min(boardTop, y - halfCell);
            boardBottom = std::max(boardBottom, y + halfCell);
        }
        room.boardTop = boardTop;
        room.boardBottom = boardBottom;
        // The pitch is the distance between two rows, so a board of one row keeps 0 and the card
        // is not fitted to row edges.
        if (board->Height >= 2) {
            const auto rowY = [&](int row) {
                return camera
                    ->WorldToScreen(
                        board->TilePositions[static_cast<size_t>(board->IndexOf(0, row))])
                    .y;
            };
            room.rowPitch = std::abs(rowY(1) - rowY(0));
        }
        // Widens the marked centres to whole rows: centres at 600 and 700 with a half cell of 50
        // give the span 550 to 750. For a powerup card the mark is a button, not a row, and is
        // left out.
        if (!room.pointsAtStrip && !marks.empty()) {
            float marksTop = marks.front().y, marksBottom = marks.front().y;
            for (const Vec2 mark : marks) {
                marksTop = std::min(marksTop, mark.y);
                marksBottom = std::max(marksBottom, mark.y);
            }
            room.marks = std::pair{marksTop - halfCell, marksBottom + halfCell};
        }
    }
    const CardPlace place = PlaceTutorialCard(room, kCardSize.y, kCardMargin);
    cardScale = place.scale;
    auto* cardRect = card->GetComponent<RectTransform>();
    cardRect->anchoredPosition = {area.width / 2, place.top - area.y};
    // Sets the size without a tween, which is what a card returning from under a popup needs.
    card->transform().localScale = {cardScale, cardScale, 1};

    // The chain card leaves the blocker off, so that presses can reach the board and draw the
    // chain.
    blocker->SetActive(takesTap);
    // A path needs two points to move between; with fewer the hand stays hidden.
    const bool showsHand = shown.mechanic == Mechanic::Chain && handPath.size() >= 2;
    hand->SetActive(showsHand);
    if (showsHand) {
        AnimateHand(0);
    }
}

void Tutorials::AnimateHand(int step) {
    (void)step;
    auto* handRect = hand->GetComponent<RectTransform>();
    auto* handImage = hand->GetComponent<Image>();
    // The tween keeps its own copy, so a later Place can refill handPath while it runs.
    const std::vector<std::pair<float, float>> path = handPath;
    if (!handRect || path.size() < 2) {
        return;
    }
    // The value runs in path steps plus 0.8 for the rest. Three cells make `last` 2, so it goes
    // from 0 to 2.8 in 1.54 seconds.
    const float last = static_cast<float>(path.size() - 1);
    // Along the chain, a rest at its end, then again from the start.
    Tweens::Value(hand, 0, last + 0.8f, kHandSeconds * (last + 0.8f),
                  [handRect, handImage, path, last](float t) {
                      const float along = std::min(t, last);
                      // Capped at the last segment so that from + 1 stays in range. With three
                      // cells and t at 2, `from` is 1 and f is 1, which is exactly the last point.
                      const size_t from = std::min(static_cast<size_t>(along), path.size() - 2);
                      const float f = along - static_cast<float>(from);
                      handRect->anchoredPosition = {
                          path[from].first + (path[from + 1].first - path[from].first) * f,
                          path[from].second + (path[from + 1].second - path[from].second) * f};
                      if (handImage) {
                          // The hand fades out during the rest: with `last` at 2, a t of 2.4 gives
                          // half opacity and 2.8 gives none.
                          handImage->color.a = t > last ? std::max(0.0f, 1 - (t - last) / 0.8f) : 1;
                      }
                  })
        .OnComplete([this] { AnimateHand(0); });
}

void Tutorials::OnTapped() {
    // A tap while the card still grows in is not yet an answer to it.
    if (current && GameTime::time() - shownAt >= kAnimateInSeconds) {
        Skip();
    }
}

void Tutorials::Skip() {
    // Makes a repeated call harmless, since a tap and Update can both ask for the end of the same
    // card.
    if (!current) {
        return;
    }
    current.reset();
    Hide();
}

void Tutorials::Hide() {
    // The hand's tween starts itself again on completion, so it has to be stopped here or it would
    // go on looping. The card's tween is stopped before its scale is reset, or it would overwrite
    // the reset.
    Tweens::KillOf(*hand);
    Tweens::KillOf(*card);
    card->transform().localScale = {1, 1, 1};
    canvas->SetActive(false);
    visible = false;
    if (LevelHelpHost* host = HelpHostOnBoard()) {
        host->SetTutorialHoldsBoard(false);
    }
}

std::optional<Tutorials::Shown> Tutorials::Current() const {
    // A card waiting under a popup is reported as none, since the player cannot see it.
    if (!current || !visible) {
        return std::nullopt;
    }
    return Shown{std::string(MechanicId(current->mechanic)), text->text, current->cells};
}

}  // namespace tb
