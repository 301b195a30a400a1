#pragma once

#include <string>

#include "platform/core/Component.h"

namespace tb {

// Lets authored UI events play and stop effects by name.
class PlaySound : public Behaviour {
  public:
    void Play(const std::string& name);
    void Stop(const std::string& name);
};

}  // namespace tb
