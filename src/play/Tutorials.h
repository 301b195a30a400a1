#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/LevelMechanics.h"
#include "platform/core/Component.h"

namespace tb {

class GameObject;
class ILevelInPlay;
class LevelHelpHost;
class Image;
class Text;

// What a tutorial card teaches and shows: the text keys of its title and
// sentence, its picture, and whether it takes the tap (a card about the board
// in general lets the player go on drawing).
struct TutorialContent {
    std::string titleKey;
    std::string textKey;
    std::string picture;
};
TutorialContent ContentOf(Mechanic mechanic);

// The first-time tutorials of the game scene. When the level opens (its
// goals popup and notices gone), each board mechanic the level is the first
// to hold and the player has not been taught gets a card, one after the
// other; level 1's card ("chain") shows a hand tracing a chain the board's
// move search suggests and ends with the first chain the player draws. A
// powerup is taught at a level start when its button holds a charge for the
// first time (never on the level that teaches chaining, so one thing is
// taught at a time); the card only points at the button and spends nothing.
//
// A card is marked seen (TipsSettings) as it shows, so a replay or a later
// level never shows it again. A tap anywhere skips it: a card about a new
// piece holds the board from the moment it grows in, so the press that skips
// it is the card's and never starts a chain; level 1's card holds nothing,
// as the player answers it on the board. The
// card keeps clear of the goals and moves at the top and of the rows of the
// cells it is about, which glow on the board (TutorialCardPlacement.h).
class Tutorials : public Behaviour {
  public:
    static Tutorials* Instance;

    // How long a card grows in.
    static constexpr float kAnimateInSeconds = 0.3f;

    // False when the environment says TUMBLEBERRY_FIRST_TIME_HELP=off: no
    // tutorial and no idle hint in this run (the test suite sets it, so
    // that tests of other things play as they did before the help existed).
    static bool HelpOnInThisRun();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The card on screen, if any: its id, its sentence as shown, the cells it highlights.
    struct Shown {
        std::string id;
        std::string text;
        std::vector<std::pair<int, int>> cells;
    };
    std::optional<Shown> Current() const;
    // Ends the card on screen (a tap, or the chain it asked for).
    void Skip();

  private:
    struct Card {
        Mechanic mechanic;
        std::vector<std::pair<int, int>> cells;  // on the board
        int powerupButton = -1;                  // PowerupType value of the button it points at
    };

    void Build();
    void OnTapped();
    void PlanLevel(const ILevelInPlay& session);
    void Show(Card card, LevelHelpHost& host);
    void Place(const Card& card);
    void Hide();
    bool BoardAtRest(const ILevelInPlay& session) const;
    void AnimateHand(int step);

    GameObject* canvas = nullptr;
    GameObject* blocker = nullptr;
    GameObject* card = nullptr;
    GameObject* highlights = nullptr;
    GameObject* hand = nullptr;
    Image* picture = nullptr;
    Text* title = nullptr;
    Text* text = nullptr;
    Text* skipText = nullptr;

    bool planned = false;
    std::vector<Card> queue;
    std::optional<Card> current;
    bool takesTap = false;
    double shownAt = 0;
    unsigned chainsAtShow = 0;
    bool visible = false;
    float cardScale = 1;  // the card's size where it is placed (TutorialCardPlacement.h)
    std::vector<std::pair<float, float>> handPath;  // screen points the hand visits
};

}  // namespace tb
