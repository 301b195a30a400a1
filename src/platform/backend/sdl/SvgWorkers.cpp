/*
 * Runs jobs on worker threads, with one mutex guarding the queue and the state of the jobs. Start
 * queues a job and wakes a worker; Work or Finish then takes it off the queue, marks it started
 * and hands it to Run. As that choice is made under the lock, a job runs once, whichever thread
 * gets to it first. Its results are ready to read after Done returns true or Finish returns.
 */
#include "platform/backend/sdl/SvgWorkers.h"

#include <SDL.h>

#include <algorithm>

namespace tb {

bool SvgWorkers::IsOpaque(SDL_Surface* surface) {
    const Uint32 mask = surface->format->Amask;
    if (mask == 0) {
        return true;
    }
    // Whole 32-bit pixels are read straight from memory below, so other layouts get false without
    // a scan.
    if (surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) {
        return false;
    }
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & mask) != mask) {
                return false;
            }
        }
    }
    return true;
}

SvgWorkers::SvgWorkers(int threads) {
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Work(); });
    }
}

SvgWorkers::~SvgWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    // Jobs never started are dropped; their owners free what they made.
}

std::shared_ptr<SvgWorkers::Job> SvgWorkers::Start(std::function<bool(SDL_Surface*&, bool&)> make) {
    auto job = std::make_shared<Job>();
    job->make = std::move(make);
    // With no workers nothing would empty the queue, so the job runs here and comes back done.
    if (threads_.empty()) {
        std::unique_lock lock(mutex_);
        job->started = true;
        Run(*job, lock);
        return job;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

bool SvgWorkers::Done(const Job& job) {
    std::lock_guard lock(mutex_);
    return job.done;
}

void SvgWorkers::Finish(Job& job) {
    std::unique_lock lock(mutex_);
    if (!job.started) {
        job.started = true;
        const auto queued = std::find_if(queue_.begin(), queue_.end(),
                                         [&job](const auto& entry) { return entry.get() == &job; });
        // Taken out under the same lock that marked it started, or a worker would run it a second
        // time.
        if (queued != queue_.end()) {
            queue_.erase(queued);
        }
        Run(job, lock);
        return;
    }
    finished_.wait(lock, [&job] { return job.done; });
}

void SvgWorkers::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        // This pointer keeps the job alive while it runs, even if its owner lets go.
        std::shared_ptr<Job> job = queue_.front();
        queue_.pop_front();
        job->started = true;
        Run(*job, lock);
    }
}

void SvgWorkers::Run(Job& job, std::unique_lock<std::mutex>& lock) {
    // The pixels are made unlocked; what they came to is published under the lock.
    lock.unlock();
    SDL_Surface* surface = nullptr;
    bool opaque = false;
    const bool made = job.make(surface, opaque);
    lock.lock();
    job.surface = surface;
    job.opaque = opaque;
    job.made = made;
    job.done = true;
    // Waiters for different jobs share this condition, so all wake and each checks its own job.
    finished_.notify_all();
}

}  // namespace tb
