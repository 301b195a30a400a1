/*
 * Keeps one process-wide set of frame times that Advance moves forward and the getters merely
 * read, so values stay the same between two Advance calls.
 */
#include "platform/time/GameTime.h"

#include <algorithm>

namespace tb {
namespace {

struct State {
    float delta = 0, unscaledDelta = 0, scale = 1;
    double time = 0, unscaledTime = 0;
    long long frames = 0;
    int targetFrameRate = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

float GameTime::deltaTime() {
    return state().delta;
}
float GameTime::unscaledDeltaTime() {
    return state().unscaledDelta;
}
double GameTime::time() {
    return state().time;
}
double GameTime::unscaledTime() {
    return state().unscaledTime;
}
long long GameTime::frameCount() {
    return state().frames;
}
float GameTime::timeScale() {
    return state().scale;
}
void GameTime::SetTimeScale(float scale) {
    // Clamped so that time can stop but not run backwards; the current delta keeps its value until
    // the next Advance.
    state().scale = std::max(0.0f, scale);
}

int GameTime::TargetFrameRate() {
    return state().targetFrameRate;
}
void GameTime::SetTargetFrameRate(int fps) {
    state().targetFrameRate = std::max(0, fps);
}

void GameTime::Advance(float unscaledDelta) {
    State& s = state();
    s.unscaledDelta = std::max(0.0f, unscaledDelta);
    // With scale 0.5, a step of 0.02 adds 0.01 to time and 0.02 to unscaledTime.
    s.delta = s.unscaledDelta * s.scale;
    s.time += s.delta;
    s.unscaledTime += s.unscaledDelta;
    ++s.frames;
}

void GameTime::Reset() {
    state() = State{};
}

}  // namespace tb
