#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routines/Routine.h"

namespace tb {

class GameObject;

// Identifies a started routine or a delayed call, for stopping it.
struct ScheduleHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
};

// Runs routines and delayed calls on the main loop. Each belongs to an owner
// object (or to the app, with a null owner) and is cancelled when its owner
// is deactivated or destroyed.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    static Scheduler& Current();
    static void SetCurrent(Scheduler* scheduler);

    // Runs the routine at once up to its first wait.
    ScheduleHandle Start(GameObject* owner, Routine routine, std::string name = {});
    // Calls fn once after delay seconds of game time, or every interval
    // seconds after that when interval is above 0.
    ScheduleHandle Invoke(GameObject* owner, std::string name, float delay,
                          std::function<void()> fn, float interval = 0);

    void Stop(ScheduleHandle handle);
    void CancelInvoke(GameObject* owner, const std::string& name);
    bool IsInvoking(GameObject* owner, const std::string& name) const;
    void CancelOwnedBy(GameObject& owner);
    bool IsRunning(ScheduleHandle handle) const;
    int ActiveCount() const;

    // Frame steps. BeginFrame sets the frame's game time and number, so that
    // waits started during the frame count from it. Tick resumes due routines, then runs due
    // delayed calls; now is the frame's game time, frame its number.
    void BeginFrame(double now, long long frame);
    void Tick(double now, long long frame);
    void TickEndOfFrame();

    // Used by the awaitables of Routine.h.
    void ParkForSeconds(std::coroutine_handle<> handle, float seconds);
    void ParkForNextFrame(std::coroutine_handle<> handle);
    void ParkForEndOfFrame(std::coroutine_handle<> handle);
    void ParkUntil(std::coroutine_handle<> handle, std::function<bool()> condition);

  private:
    struct Task;
    struct Delayed;
    void Resume(Task& task);
    void Collect();
    Task* Parking(std::coroutine_handle<> handle);

    std::vector<std::unique_ptr<Task>> tasks_;
    std::vector<std::unique_ptr<Delayed>> delayed_;
    Task* running_ = nullptr;
    bool ticking_ = false;
    double now_ = 0;
    long long frame_ = 0;
    unsigned long long nextId_ = 1;
};

}  // namespace tb
