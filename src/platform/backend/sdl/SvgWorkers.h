#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace tb {

// A few threads that rasterise SVG sprites into surfaces while the main
// thread goes on drawing. A job is handed in as a function that makes the
// surface; the main thread collects finished jobs, or, when it needs one
// now, waits for it (or runs it itself if no worker has started it yet).
// Surfaces only: textures belong to the renderer, on the main thread.
class SvgWorkers {
  public:
    struct Job {
        // Makes the pixels: a surface of its own, or written into a buffer
        // it was given (then `surface` stays null); false when it cannot.
        std::function<bool(SDL_Surface*& surface, bool& opaque)> make;
        SDL_Surface* surface = nullptr;
        bool opaque = false;  // no pixel made is transparent
        bool made = false;
        bool started = false;
        bool done = false;
    };

    explicit SvgWorkers(int threads);
    ~SvgWorkers();
    SvgWorkers(const SvgWorkers&) = delete;
    SvgWorkers& operator=(const SvgWorkers&) = delete;

    std::shared_ptr<Job> Start(std::function<bool(SDL_Surface*&, bool&)> make);
    // Whether the job has finished, without waiting.
    bool Done(const Job& job);
    // Waits until the job has finished (running it here if it has not started).
    void Finish(Job& job);
    // Whether no pixel of the surface is transparent.
    static bool IsOpaque(SDL_Surface* surface);
    // How many threads work beside the main thread.
    int Threads() const { return static_cast<int>(threads_.size()); }

  private:
    void Work();
    // Runs a job marked started (the lock held on entry and on return) and
    // wakes whoever waits for it.
    void Run(Job& job, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace tb
