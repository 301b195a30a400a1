#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/World.h"

namespace tb::ecs {

// What a system gets for one update.
struct SystemContext {
    ecs::World& World;
    // This system's own buffer, played back right after its update returns.
    CommandBuffer& Commands;
    // Played back once the whole simulation group has run, before the
    // presentation group.
    CommandBuffer& EndSimulation;
    // Game time of this frame, in seconds.
    float DeltaTime;
};

// A per-frame step over the world. A system runs in a frame when it is
// Enabled and
//   - RunEveryFrame is set, or
//   - it has no required components, or
//   - at least one entity carries ANY of the components passed to
//     RequireForUpdate (typically the request or event it consumes).
class System {
  public:
    explicit System(std::string name) : name_(std::move(name)) {}
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    const std::string& Name() const { return name_; }

    bool Enabled = true;
    bool RunEveryFrame = false;

    // Called once when the system is added to a runner.
    virtual void OnCreate(World& world) { (void)world; }
    virtual void OnUpdate(SystemContext& context) = 0;

    // Whether the system would run in the world as it is now.
    bool ShouldRun(const World& world) const;

  protected:
    // The system runs only in frames where an entity has C (or has another
    // of the required types).
    template <Component C>
    void RequireForUpdate() {
        const ComponentTypeId type = TypeIdOf<C>();
        for (const ComponentTypeId required : required_) {
            if (required == type) {
                return;
            }
        }
        required_.push_back(type);
    }

  private:
    std::string name_;
    std::vector<ComponentTypeId> required_;
};

}  // namespace tb::ecs
