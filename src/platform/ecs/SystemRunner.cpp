/*
 * Drives systems through a frame. AddEntry puts the systems of both groups in one list, and
 * UpdateGroup walks that list, picking out one group and playing back each system's commands
 * before moving on. updating_ spans such a walk and refuses both a nested group update and new
 * systems. Callers that run the three phases themselves must keep the order Update uses.
 */
#include "platform/ecs/SystemRunner.h"

#include <atomic>
#include <utility>

namespace tb::ecs {

namespace detail {
std::size_t NextSystemTypeId() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

SystemRunner::SystemRunner(ecs::World& world) : world_(world) {}

SystemRunner::~SystemRunner() = default;

void SystemRunner::AddEntry(SystemGroup group, std::unique_ptr<System> system, std::size_t type) {
    TB_ECS_CHECK(!updating_, "ecs: cannot add system \"{}\" while the systems are updating",
                 system->Name());
    // Refers to the system object, not to its entry: the pointer is moved away below, and an
    // OnCreate that adds more systems may reallocate entries_.
    System& added = *system;
    entries_.push_back(Entry{std::move(system), type, group, CommandBuffer{}});
    added.OnCreate(world_);
}

// When several systems share a type, the earliest added wins.
System* SystemRunner::FindByType(std::size_t type) const {
    for (const Entry& entry : entries_) {
        if (entry.Type == type) {
            return entry.Instance.get();
        }
    }
    return nullptr;
}

System* SystemRunner::Find(std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.Instance->Name() == name) {
            return entry.Instance.get();
        }
    }
    return nullptr;
}

std::vector<System*> SystemRunner::Systems(SystemGroup group) const {
    std::vector<System*> systems;
    for (const Entry& entry : entries_) {
        if (entry.Group == group) {
            systems.push_back(entry.Instance.get());
        }
    }
    return systems;
}

void SystemRunner::SetAllEnabled(bool enabled) {
    for (Entry& entry : entries_) {
        entry.Instance->Enabled = enabled;
    }
}

void SystemRunner::Update(float deltaTime) {
    UpdateSimulation(deltaTime);
    PlaybackEndSimulation();
    UpdatePresentation(deltaTime);
}

void SystemRunner::UpdateSimulation(float deltaTime) {
    UpdateGroup(SystemGroup::Simulation, deltaTime);
}

void SystemRunner::PlaybackEndSimulation() {
    endSimulation_.Playback(world_);
}

void SystemRunner::UpdatePresentation(float deltaTime) {
    UpdateGroup(SystemGroup::Presentation, deltaTime);
}

void SystemRunner::UpdateGroup(SystemGroup group, float deltaTime) {
    TB_ECS_CHECK(!updating_, "ecs: the systems are already updating");
    updating_ = true;
    for (Entry& entry : entries_) {
        // Asked right before each update, so a component added by an earlier system's commands can
        // wake this one in the same frame.
        if (entry.Group != group || !entry.Instance->ShouldRun(world_)) {
            continue;
        }
        SystemContext context{world_, entry.Commands, endSimulation_, deltaTime};
        entry.Instance->OnUpdate(context);
        entry.Commands.Playback(world_);
    }
    updating_ = false;
}

}  // namespace tb::ecs
