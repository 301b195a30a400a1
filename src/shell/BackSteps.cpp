/*
 * Holds at most one step per scene index in a table that lives for the whole run, and runs it on
 * request. Set replaces the entry and hands out a rising token, which Clear has to match. Run
 * falls back to the scene one index lower.
 */
#include "shell/BackSteps.h"

#include <map>

#include "platform/core/Scenes.h"
#include "platform/log/Log.h"
#include "shell/TransitionServices.h"

namespace tb {
namespace {

struct Entry {
    int token = 0;
    BackSteps::Step step;
};

struct State {
    std::map<int, Entry> steps;
    int nextToken = 1;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

int BackSteps::Set(int sceneIndex, Step step) {
    const int token = state().nextToken++;
    state().steps[sceneIndex] = {token, std::move(step)};
    return token;
}

void BackSteps::Clear(int sceneIndex, int token) {
    auto it = state().steps.find(sceneIndex);
    // If one screen set scene 2 with token 1 and another then set it with token 2, a late Clear(2,
    // 1) removes nothing.
    if (it != state().steps.end() && it->second.token == token) {
        state().steps.erase(it);
    }
}

bool BackSteps::Has(int sceneIndex) {
    return state().steps.contains(sceneIndex);
}

bool BackSteps::Run(int sceneIndex) {
    auto it = state().steps.find(sceneIndex);
    if (it != state().steps.end() && it->second.step) {
        // A copy: the step may change the table (a scene change clears it).
        Step step = it->second.step;
        step();
        return true;
    }
    if (!TransitionServices::ChangeSceneTo(sceneIndex - 1)) {
        Log::Warning("Back step: there is no scene before this one");
        return false;
    }
    return true;
}

void BackSteps::Reset() {
    // The token counter is not reset, so a token from before cannot match a step set afterwards.
    state().steps.clear();
}

}  // namespace tb
