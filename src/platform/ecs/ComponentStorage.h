#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"

namespace tb::ecs {

// The pool of one component type: a sparse set. `dense` lists the entities
// that carry the component, `sparse` maps an entity index to its place in
// `dense`, and the values sit in a vector parallel to `dense`. Removal moves
// the last entry into the hole, so walking the pool stays a walk over packed
// arrays. Tags (empty types) keep no values.
class ComponentStorageBase {
  public:
    explicit ComponentStorageBase(std::string_view typeName) : typeName_(typeName) {}
    virtual ~ComponentStorageBase() = default;
    ComponentStorageBase(const ComponentStorageBase&) = delete;
    ComponentStorageBase& operator=(const ComponentStorageBase&) = delete;

    std::string_view TypeName() const { return typeName_; }
    std::size_t Size() const { return dense_.size(); }
    std::span<const Entity> Entities() const { return dense_; }

    // Checks the generation as well, so a stale handle is never "contained".
    bool Contains(Entity entity) const { return PositionOf(entity) != kAbsent; }

    // Removes the entity's component; false when it carried none.
    bool Remove(Entity entity);
    void Clear();

    // A walk over this pool is running: adding or removing entries would
    // move values under the walker's references, so both are refused.
    bool IsLocked() const { return locks_ > 0; }
    void Lock() { ++locks_; }
    void Unlock() { --locks_; }

  protected:
    static constexpr std::uint32_t kAbsent = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t PositionOf(Entity entity) const {
        if (entity.Index >= sparse_.size()) {
            return kAbsent;
        }
        const std::uint32_t position = sparse_[entity.Index];
        return position != kAbsent && dense_[position] == entity ? position : kAbsent;
    }

    // Appends the entity (which must not be present yet) to the dense list.
    void Insert(Entity entity);

    // Moves the last value into `position` and drops the last slot.
    virtual void RemoveValueAt(std::uint32_t position) = 0;
    virtual void ClearValues() = 0;

  private:
    std::string_view typeName_;
    std::vector<std::uint32_t> sparse_;
    std::vector<Entity> dense_;
    int locks_ = 0;
};

template <Component C>
class ComponentStorage final : public ComponentStorageBase {
  public:
    ComponentStorage() : ComponentStorageBase(ecs::TypeName<C>()) {}

    // Adds the component, or replaces the value when the entity has it.
    // Returns true when an entry was added.
    bool Put(Entity entity, C&& value) {
        const std::uint32_t position = PositionOf(entity);
        if (position != kAbsent) {
            if constexpr (!Tag<C>) {
                values_[position] = std::move(value);
            }
            return false;
        }
        Insert(entity);
        if constexpr (!Tag<C>) {
            values_.push_back(std::move(value));
        }
        return true;
    }

    // The entity's value, or nullptr. For a tag, a shared empty instance:
    // there is nothing to read or write in it.
    C* Find(Entity entity) {
        const std::uint32_t position = PositionOf(entity);
        if (position == kAbsent) {
            return nullptr;
        }
        if constexpr (Tag<C>) {
            return &tagInstance_;
        } else {
            return &values_[position];
        }
    }
    const C* Find(Entity entity) const { return const_cast<ComponentStorage*>(this)->Find(entity); }

  private:
    void RemoveValueAt(std::uint32_t position) override {
        if constexpr (!Tag<C>) {
            if (position + 1 != values_.size()) {
                values_[position] = std::move(values_.back());
            }
            values_.pop_back();
        }
    }

    void ClearValues() override { values_.clear(); }

    std::vector<C> values_;  // stays empty for tags
    static inline C tagInstance_{};
};

}  // namespace tb::ecs
