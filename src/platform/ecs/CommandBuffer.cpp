/*
 * Plays recorded world changes back in order. Creating hands out an index that later commands name
 * as their target, and Playback stores the real entity under that index in created_ before those
 * commands run. Each clear, including the one that ends a playback, starts a new epoch, which
 * makes earlier DeferredEntity values stale.
 */
#include "platform/ecs/CommandBuffer.h"

#include <atomic>

#include "platform/ecs/Archetype.h"
#include "platform/log/Log.h"

namespace tb::ecs {

namespace {

// Epochs are unique across all buffers, so a DeferredEntity handed to the
// wrong buffer, or kept past its playback, is caught when it is used.
std::uint32_t NextEpoch() {
    static std::atomic<std::uint32_t> next{1};
    // Relaxed order is enough, since only the uniqueness of the number matters.
    std::uint32_t epoch = next.fetch_add(1, std::memory_order_relaxed);
    // Zero is left out because a default DeferredEntity has epoch 0 and must not match a buffer.
    // The counter wraps to it after 4294967295, and the second fetch then steps past it.
    if (epoch == 0) {
        epoch = next.fetch_add(1, std::memory_order_relaxed);
    }
    return epoch;
}

}  // namespace

CommandBuffer::CommandBuffer() : epoch_(NextEpoch()) {}
CommandBuffer::~CommandBuffer() = default;
CommandBuffer::CommandBuffer(CommandBuffer&&) noexcept = default;
CommandBuffer& CommandBuffer::operator=(CommandBuffer&&) noexcept = default;

DeferredEntity CommandBuffer::Create(const Archetype& archetype) {
    const DeferredEntity entity = RecordCreate();
    for (const Archetype::Entry& entry : archetype.Entries()) {
        // The create command is already recorded, so the entity exists by the time these calls
        // play.
        Record(Op::Call, TargetOf(entity), entry.AddDefault);
    }
    return entity;
}

DeferredEntity CommandBuffer::RecordCreate() {
    const DeferredEntity entity{createCount_++, epoch_};
    Record(Op::Create, TargetOf(entity));
    return entity;
}

CommandBuffer::Target CommandBuffer::TargetOf(DeferredEntity entity) const {
    TB_ECS_CHECK(entity.Epoch == epoch_ && entity.Index < createCount_,
                 "ecs: a DeferredEntity is only valid in the buffer that made it, until that "
                 "buffer is played back or cleared");
    return Target{NullEntity, entity.Index, true};
}

void CommandBuffer::Playback(World& world) {
    TB_ECS_CHECK(!playing_, "ecs: CommandBuffer::Playback is already running for this buffer");
    playing_ = true;
    created_.assign(createCount_, NullEntity);
    // By index and by copy: commands recorded while playing (from a destroy
    // listener, say) grow the vector and run in this same pass.
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command command = commands_[i];
        if (command.Kind == Op::Create) {
            // Commands recorded during playback can raise createCount_ past the size set at the
            // start.
            created_.resize(createCount_, NullEntity);
            created_[command.On.DeferredIndex] = world.Create();
            continue;
        }
        const Entity entity =
            command.On.Deferred ? created_[command.On.DeferredIndex] : command.On.WorldEntity;
        if (!world.IsAlive(entity)) {
            continue;  // destroyed since the command was recorded
        }
        switch (command.Kind) {
            case Op::Destroy:
                world.Destroy(entity);
                break;
            case Op::Add:
                // With false the component is added or replaced; the true used for Set touches
                // only one that is still there.
                command.Values->Apply(world, entity, command.Slot, false);
                break;
            case Op::Set:
                command.Values->Apply(world, entity, command.Slot, true);
                break;
            case Op::Remove:
            case Op::Call:
                command.Fn(world, entity);
                break;
            // Handled before the switch; listed to cover each Op.
            case Op::Create:
                break;
        }
    }
    // Lowered first because Clear refuses to run during playback.
    playing_ = false;
    Clear();
}

void CommandBuffer::Clear() {
    TB_ECS_CHECK(!playing_, "ecs: a CommandBuffer cannot be cleared while it plays back");
    commands_.clear();
    // Entries are null for types this buffer has not recorded; the others drop their values but
    // stay allocated for reuse.
    for (const auto& pending : pending_) {
        if (pending) {
            pending->Clear();
        }
    }
    created_.clear();
    createCount_ = 0;
    epoch_ = NextEpoch();
}

void CommandBuffer::WarnSetSkipped(std::string_view typeName, Entity entity) {
    Log::Warning(fmt::format("ecs: buffered Set<{}> skipped: entity {} no longer has it", typeName,
                             ToString(entity)));
}

}  // namespace tb::ecs
