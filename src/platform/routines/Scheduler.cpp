/*
 * Runs routines and delayed calls from the main loop's ticks. Start runs a routine at once up to
 * its first wait; the wait then parks the coroutine on the task in running_, together with what
 * should wake it. Tick resumes the routines that are due and then makes the due calls, while
 * TickEndOfFrame resumes those waiting for the end of the frame. Cancelling only marks an entry;
 * Collect frees it once no routine or tick loop is active.
 */
#include "platform/routines/Scheduler.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace tb {
namespace {

// Not owned. The first scheduler constructed takes this place, and its destructor clears it.
Scheduler* current = nullptr;
// Game time is summed from float steps; a wait that lands within this of its
// target counts as reached, so 30 steps of 1/60 s meet a 0.5 s wait.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

// Runs while the exception is being handled, so a bare throw can raise it again to find its type.
// The routine then ends normally, and a routine awaiting it continues.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error(fmt::format("A routine stopped with an error: {}", error.what()));
    } catch (...) {
        Log::Error("A routine stopped with an unknown error");
    }
}

void WaitSeconds::await_suspend(std::coroutine_handle<> handle) const {
    Scheduler::Current().ParkForSeconds(handle, seconds);
}
void WaitNextFrame::await_suspend(std::coroutine_handle<> handle) const {
    Scheduler::Current().ParkForNextFrame(handle);
}
void WaitEndOfFrame::await_suspend(std::coroutine_handle<> handle) const {
    Scheduler::Current().ParkForEndOfFrame(handle);
}
void WaitUntilTrue::await_suspend(std::coroutine_handle<> handle) const {
    Scheduler::Current().ParkUntil(handle, condition);
}

enum class Wake { Running, Seconds, NextFrame, EndOfFrame, Until };

struct Scheduler::Task {
    unsigned long long id;
    GameObject* owner;
    std::string name;
    Routine root;
    // The coroutine to resume next: a nested one while root awaits another routine, otherwise root
    // itself.
    std::coroutine_handle<> leaf;
    Wake wake = Wake::Running;
    double wakeTime = 0;
    long long parkFrame = 0;
    std::function<bool()> condition;
    bool cancelled = false;
    bool Finished() const { return cancelled || root.Done(); }
};

struct Scheduler::Delayed {
    unsigned long long id;
    GameObject* owner;
    std::string name;
    double due;
    float interval;
    std::function<void()> fn;
    bool cancelled = false;
};

Scheduler::Scheduler() {
    if (!current) {
        current = this;
    }
}

Scheduler::~Scheduler() {
    for (auto& task : tasks_) {
        // Every task counts as finished from here, so Collect destroys the suspended frames while
        // the scheduler's members still exist.
        task->cancelled = true;
    }
    running_ = nullptr;
    Collect();
    if (current == this) {
        current = nullptr;
    }
}

Scheduler& Scheduler::Current() {
    if (!current) {
        static Scheduler fallback;
        // The constructor sets current only when the static is first built; later calls need this
        // assignment.
        current = &fallback;
    }
    return *current;
}

void Scheduler::SetCurrent(Scheduler* scheduler) {
    current = scheduler;
}

ScheduleHandle Scheduler::Start(GameObject* owner, Routine routine, std::string name) {
    if (routine.Done()) {
        return {};
    }
    auto task = std::make_unique<Task>();
    // Routines and delayed calls draw from one counter, so Stop can search both lists without
    // hitting the wrong entry.
    task->id = nextId_++;
    task->owner = owner;
    task->name = std::move(name);
    // Taken before the move below, which empties `routine`.
    task->leaf = routine.Handle();
    task->root = std::move(routine);
    Task& started = *task;
    tasks_.push_back(std::move(task));
    // Copied before Resume and Collect, since a routine that ends without waiting is freed before
    // this function returns.
    const ScheduleHandle handle{started.id};
    Resume(started);
    Collect();
    return handle;
}

ScheduleHandle Scheduler::Invoke(GameObject* owner, std::string name, float delay,
                                 std::function<void()> fn, float interval) {
    auto call = std::make_unique<Delayed>();
    call->id = nextId_++;
    call->owner = owner;
    call->name = std::move(name);
    // A negative delay counts as zero, and even then the call waits for a Tick.
    call->due = now_ + std::max(0.0f, delay);
    call->interval = interval;
    call->fn = std::move(fn);
    ScheduleHandle handle{call->id};
    delayed_.push_back(std::move(call));
    return handle;
}

void Scheduler::Stop(ScheduleHandle handle) {
    for (auto& task : tasks_) {
        if (task->id == handle.id) {
            task->cancelled = true;
        }
    }
    for (auto& call : delayed_) {
        if (call->id == handle.id) {
            call->cancelled = true;
        }
    }
    Collect();
}

// An empty name cancels all of the owner's calls. They stay in the list until the next Collect, so
// IsInvoking skips marked ones.
void Scheduler::CancelInvoke(GameObject* owner, const std::string& name) {
    for (auto& call : delayed_) {
        if (call->owner == owner && (name.empty() || call->name == name)) {
            call->cancelled = true;
        }
    }
}

bool Scheduler::IsInvoking(GameObject* owner, const std::string& name) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const auto& call) {
        return !call->cancelled && call->owner == owner && (name.empty() || call->name == name);
    });
}

// A routine may cancel its own owner: it runs on to its next wait, is never resumed after that,
// and is freed later.
void Scheduler::CancelOwnedBy(GameObject& owner) {
    for (auto& task : tasks_) {
        if (task->owner == &owner) {
            task->cancelled = true;
        }
    }
    for (auto& call : delayed_) {
        if (call->owner == &owner) {
            call->cancelled = true;
        }
    }
    Collect();
}

// Looks at routines alone; a handle from Invoke gives false.
bool Scheduler::IsRunning(ScheduleHandle handle) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& task) {
        return task->id == handle.id && !task->Finished();
    });
}

int Scheduler::ActiveCount() const {
    return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(),
                                          [](const auto& task) { return !task->Finished(); }));
}

void Scheduler::Tick(double now, long long frame) {
    now_ = now;
    frame_ = frame;
    ticking_ = true;
    // Routines started during the loop have already run to their first wait, so this pass leaves
    // them out.
    const size_t taskCount = tasks_.size();
    for (size_t i = 0; i < taskCount && i < tasks_.size(); ++i) {
        Task& task = *tasks_[i];
        if (task.Finished()) {
            continue;
        }
        bool due = false;
        switch (task.wake) {
            case Wake::Seconds:
                due = now_ + kTimeTolerance >= task.wakeTime;
                break;
            case Wake::NextFrame:
                // A routine parked in frame 7 resumes in frame 8, even if Tick runs again with
                // frame 7.
                due = frame_ > task.parkFrame;
                break;
            case Wake::Until:
                due = task.condition();
                break;
            case Wake::Running:
            case Wake::EndOfFrame:
                break;
        }
        // Checked again because the condition is caller code and may have cancelled this task.
        if (due && !task.Finished()) {
            Resume(task);
        }
    }
    // Counted after the routines ran: a zero-delay call they scheduled is made in this tick, while
    // one scheduled by a call below waits for the next.
    const size_t callCount = delayed_.size();
    for (size_t i = 0; i < callCount && i < delayed_.size(); ++i) {
        Delayed& call = *delayed_[i];
        if (call.cancelled || now_ + kTimeTolerance < call.due) {
            continue;
        }
        if (call.interval > 0) {
            // Counts from the due time, not from now, so lateness does not add up: due at 1.0 with
            // interval 0.5 and called at 1.02, it is next due at 1.5. After a long frame it
            // catches up by one call a tick.
            call.due += call.interval;
        } else {
            call.cancelled = true;
        }
        auto fn = call.fn;  // the call may cancel itself
        fn();
    }
    ticking_ = false;
    Collect();
}

void Scheduler::TickEndOfFrame() {
    ticking_ = true;
    const size_t taskCount = tasks_.size();
    for (size_t i = 0; i < taskCount && i < tasks_.size(); ++i) {
        Task& task = *tasks_[i];
        // A routine that waits for the end of the frame again is not revisited in this pass, so it
        // resumes in the next one.
        if (task.wake == Wake::EndOfFrame && !task.Finished()) {
            Resume(task);
        }
    }
    ticking_ = false;
    Collect();
}

void Scheduler::Resume(Task& task) {
    // Start may be called from inside a routine; restoring the outer task lets that routine's next
    // wait park on its own task.
    Task* previous = running_;
    running_ = &task;
    // Must come before resume(), during which the routine sets its next wait.
    task.wake = Wake::Running;
    task.leaf.resume();
    running_ = previous;
}

void Scheduler::Collect() {
    if (running_ || ticking_) {
        return;  // never free a frame that may be on the stack or shift a loop
    }
    std::vector<std::unique_ptr<Task>> doomed;
    for (auto& task : tasks_) {
        if (task->Finished()) {
            // Moving the task out leaves a null entry for the erase below, so tasks_ is in order
            // before any frame is destroyed.
            doomed.push_back(std::move(task));
        }
    }
    std::erase(tasks_, nullptr);
    std::erase_if(delayed_, [](const auto& call) { return call->cancelled; });
    doomed.clear();  // destroying frames may run code that schedules more
}

// Ties a wait to the task now running, whichever nested coroutine made it; outside Resume there is
// no such task, and the result is null.
Scheduler::Task* Scheduler::Parking(std::coroutine_handle<> handle) {
    if (!running_) {
        Log::Error("A routine waited outside the scheduler; it will not resume");
        return nullptr;
    }
    running_->leaf = handle;
    return running_;
}

void Scheduler::ParkForSeconds(std::coroutine_handle<> handle, float seconds) {
    if (Task* task = Parking(handle)) {
        task->wake = Wake::Seconds;
        // A wait of zero or less is due at once but still resumes only in the next Tick.
        task->wakeTime = now_ + std::max(0.0f, seconds);
    }
}

void Scheduler::ParkForNextFrame(std::coroutine_handle<> handle) {
    if (Task* task = Parking(handle)) {
        task->wake = Wake::NextFrame;
        task->parkFrame = frame_;
    }
}

void Scheduler::ParkForEndOfFrame(std::coroutine_handle<> handle) {
    if (Task* task = Parking(handle)) {
        task->wake = Wake::EndOfFrame;
    }
}

void Scheduler::ParkUntil(std::coroutine_handle<> handle, std::function<bool()> condition) {
    if (Task* task = Parking(handle)) {
        task->wake = Wake::Until;
        task->condition = std::move(condition);
    }
}

// Moves the clock without resuming anything, so waits and delays set before this frame's Tick
// count from the new time.
void Scheduler::BeginFrame(double now, long long frame) {
    now_ = now;
    frame_ = frame;
}

}  // namespace tb
