#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/System.h"
#include "platform/ecs/World.h"

namespace tb::ecs {

enum class SystemGroup { Simulation, Presentation };

namespace detail {
std::size_t NextSystemTypeId();

template <class T>
std::size_t SystemTypeIdOf() {
    static const std::size_t id = NextSystemTypeId();
    return id;
}
}  // namespace detail

// Runs the systems of one world, once per frame, in two groups:
//   1. the simulation group, in the order the systems were added;
//   2. the end-of-simulation command buffer is played back;
//   3. the presentation group, in the order the systems were added.
// After each system's update its own command buffer is played back, so the
// next system sees its changes. The runner owns its systems; the world must
// outlive the runner.
class SystemRunner {
  public:
    explicit SystemRunner(ecs::World& world);
    ~SystemRunner();
    SystemRunner(const SystemRunner&) = delete;
    SystemRunner& operator=(const SystemRunner&) = delete;

    // Appends the system to its group and calls its OnCreate.
    template <std::derived_from<System> T>
    T& Add(SystemGroup group, std::unique_ptr<T> system) {
        TB_ECS_CHECK(system != nullptr, "ecs: SystemRunner::Add needs a system");
        T& added = *system;
        AddEntry(group, std::move(system), detail::SystemTypeIdOf<T>());
        return added;
    }

    // The system of exactly this type (not a subclass), or nullptr.
    template <std::derived_from<System> T>
    T* Get() const {
        return static_cast<T*>(FindByType(detail::SystemTypeIdOf<T>()));
    }
    System* Find(std::string_view name) const;

    // In run order.
    std::vector<System*> Systems(SystemGroup group) const;

    void SetAllEnabled(bool enabled);

    // The whole frame: simulation, end-of-simulation playback, presentation.
    void Update(float deltaTime);
    void UpdateSimulation(float deltaTime);
    void PlaybackEndSimulation();
    void UpdatePresentation(float deltaTime);

    // Played back between the two groups; anyone may record into it.
    CommandBuffer& EndSimulation() { return endSimulation_; }
    ecs::World& World() const { return world_; }

  private:
    struct Entry {
        std::unique_ptr<System> Instance;
        std::size_t Type;
        SystemGroup Group;
        CommandBuffer Commands;
    };

    void AddEntry(SystemGroup group, std::unique_ptr<System> system, std::size_t type);
    System* FindByType(std::size_t type) const;
    void UpdateGroup(SystemGroup group, float deltaTime);

    ecs::World& world_;
    std::vector<Entry> entries_;  // one ordered list; each entry names its group
    CommandBuffer endSimulation_;
    bool updating_ = false;
};

}  // namespace tb::ecs
