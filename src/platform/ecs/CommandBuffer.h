#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ecs/Check.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/World.h"

namespace tb::ecs {

class Archetype;

// An entity that a CommandBuffer will create when it is played back. It can
// be the target of later commands in the same buffer until that playback;
// it is not a World handle.
struct DeferredEntity {
    std::uint32_t Index = 0;
    std::uint32_t Epoch = 0;
};

// Structural changes recorded now and applied to a World later, at a point
// where nobody is walking its pools. Nothing is visible in the world until
// Playback; commands apply in the order they were recorded. A command whose
// entity is no longer alive at playback is skipped, as is a Set whose entity
// has lost the component meanwhile (logged as a warning). After Playback the
// buffer is empty; commands recorded while it plays run in the same playback.
//
// Recording does not allocate once the buffer has grown to a frame's worth of
// commands: values are kept in one reusable vector per component type.
class CommandBuffer {
  public:
    CommandBuffer();
    ~CommandBuffer();
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;
    CommandBuffer(CommandBuffer&&) noexcept;
    CommandBuffer& operator=(CommandBuffer&&) noexcept;

    // An entity with the given components (none is fine).
    template <Component... C>
    DeferredEntity Create(C... values) {
        const DeferredEntity entity = RecordCreate();
        (Add(entity, std::move(values)), ...);
        return entity;
    }
    // An entity with a default value of each of the archetype's components.
    DeferredEntity Create(const Archetype& archetype);

    void Destroy(Entity entity) { Record(Op::Destroy, TargetOf(entity)); }
    void Destroy(DeferredEntity entity) { Record(Op::Destroy, TargetOf(entity)); }

    // Adds the component, or replaces its value, at playback.
    template <Component C>
    void Add(Entity entity, C value = C{}) {
        RecordValue(Op::Add, TargetOf(entity), std::move(value));
    }
    template <Component C>
    void Add(DeferredEntity entity, C value = C{}) {
        RecordValue(Op::Add, TargetOf(entity), std::move(value));
    }

    // Replaces the value of a component the entity has at playback.
    template <Component C>
    void Set(Entity entity, C value) {
        static_assert(!Tag<C>, "a tag has no value to set; use Add");
        RecordValue(Op::Set, TargetOf(entity), std::move(value));
    }
    template <Component C>
    void Set(DeferredEntity entity, C value) {
        static_assert(!Tag<C>, "a tag has no value to set; use Add");
        RecordValue(Op::Set, TargetOf(entity), std::move(value));
    }

    template <Component C>
    void Remove(Entity entity) {
        Record(Op::Remove, TargetOf(entity), &RemoveComponent<C>);
    }
    template <Component C>
    void Remove(DeferredEntity entity) {
        Record(Op::Remove, TargetOf(entity), &RemoveComponent<C>);
    }

    // Applies every command to the world, then empties the buffer.
    void Playback(World& world);
    // Drops every command unplayed.
    void Clear();

    bool Empty() const { return commands_.empty(); }
    std::size_t Size() const { return commands_.size(); }

  private:
    enum class Op : std::uint8_t { Create, Destroy, Add, Set, Remove, Call };

    // A world entity, or (when Deferred) the index of a Create in this buffer.
    struct Target {
        Entity WorldEntity;
        std::uint32_t DeferredIndex;
        bool Deferred;
    };

    using EntityFn = void (*)(World&, Entity);

    // Recorded values of one component type, by slot.
    class PendingValuesBase {
      public:
        virtual ~PendingValuesBase() = default;
        virtual void Apply(World& world, Entity entity, std::uint32_t slot, bool replaceOnly) = 0;
        virtual void Clear() = 0;
    };

    template <Component C>
    class PendingValues final : public PendingValuesBase {
      public:
        std::uint32_t Push(C&& value) {
            values_.push_back(std::move(value));
            return static_cast<std::uint32_t>(values_.size() - 1);
        }
        void Apply(World& world, Entity entity, std::uint32_t slot, bool replaceOnly) override {
            if (!replaceOnly) {
                world.Add<C>(entity, std::move(values_[slot]));
            } else if (C* current = world.TryGet<C>(entity)) {
                *current = std::move(values_[slot]);
            } else if (world.IsAlive(entity)) {
                WarnSetSkipped(ecs::TypeName<C>(), entity);
            }
        }
        void Clear() override { values_.clear(); }

      private:
        std::vector<C> values_;
    };

    struct Command {
        Op Kind;
        Target On;
        EntityFn Fn;                // Remove, Call
        PendingValuesBase* Values;  // Add and Set of non-tag components
        std::uint32_t Slot;
    };

    template <Component C>
    static void RemoveComponent(World& world, Entity entity) {
        world.Remove<C>(entity);
    }
    template <Component C>
    static void AddDefault(World& world, Entity entity) {
        world.Add<C>(entity);
    }
    static void WarnSetSkipped(std::string_view typeName, Entity entity);

    Target TargetOf(Entity entity) const { return Target{entity, 0, false}; }
    Target TargetOf(DeferredEntity entity) const;
    DeferredEntity RecordCreate();

    void Record(Op kind, Target on, EntityFn fn = nullptr) {
        commands_.push_back(Command{kind, on, fn, nullptr, 0});
    }

    template <Component C>
    void RecordValue(Op kind, Target on, C&& value) {
        if constexpr (Tag<C>) {
            Record(Op::Call, on, &AddDefault<C>);
        } else {
            PendingValues<C>& pending = PendingFor<C>();
            const std::uint32_t slot = pending.Push(std::move(value));
            commands_.push_back(Command{kind, on, nullptr, &pending, slot});
        }
    }

    template <Component C>
    PendingValues<C>& PendingFor() {
        const ComponentTypeId type = TypeIdOf<C>();
        if (type >= pending_.size()) {
            pending_.resize(type + 1);
        }
        if (!pending_[type]) {
            pending_[type] = std::make_unique<PendingValues<C>>();
        }
        return static_cast<PendingValues<C>&>(*pending_[type]);
    }

    std::vector<Command> commands_;
    std::vector<std::unique_ptr<PendingValuesBase>> pending_;  // by ComponentTypeId
    std::vector<Entity> created_;  // at playback: deferred index -> world entity
    std::uint32_t createCount_ = 0;
    std::uint32_t epoch_ =
        1;  // bumped by Playback and Clear; stale DeferredEntity values are refused
    bool playing_ = false;
};

}  // namespace tb::ecs
