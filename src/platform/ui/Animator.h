#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tb {

// Named triggers and states as short procedural animations of the object's
// scale, position and alpha:
//   "Pressed"  a quick squash and back (buttons)
//   "Idle"     back to the rest pose
//   "Falling"  drops in from above and settles
//   "Pop"      grows from nothing with an overshoot
//   "Happy"    a little hop
//   "Achieved" a strong pulse (stars, goals)
//   "Close"    shrinks away and fades
// Unknown names are ignored. The rest pose is taken when the animator wakes.
class Animator : public Behaviour {
  public:
    // The id of a trigger or state name.
    static int StringToHash(const std::string& name);

    void Awake() override;
    void SetTrigger(int id);
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void Play(const std::string& state) { SetTrigger(state); }

    // The last trigger fired, for tests and the inspect command.
    const std::string& CurrentState() const { return current_; }
    // Seconds the named animation lasts.
    static float DurationOf(const std::string& name);

  private:
    void ResetPose();

    Vec3 restScale_ = {1, 1, 1};
    Vec3 restPosition_;
    std::string current_ = "Idle";
};

}  // namespace tb
