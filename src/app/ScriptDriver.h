#pragma once

#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "JsonLines.h"
#include "platform/core/Math.h"

namespace tb {

class Engine;

// A command that cannot run; its text becomes the driver's error line.
class CommandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The arguments of one script command, read left to right.
class CommandArgs {
  public:
    CommandArgs(std::string command, std::vector<std::string> words, std::string rest);

    const std::string& Command() const { return command_; }
    bool Empty() const { return next_ >= words_.size(); }
    std::string Word(const char* what);
    int Int(const char* what);
    double Number(const char* what);
    // Everything after the words read so far, as written.
    std::string Rest(const char* what, bool allowEmpty = false);
    void End();

  private:
    std::string command_;
    std::vector<std::string> words_;
    std::string line_;
    size_t next_ = 0;
};

// Runs script commands against the engine and prints the JSON lines of the
// driver contract. Later layers add commands and parts of the dump.
class ScriptDriver {
  public:
    using Handler = std::function<void(CommandArgs&)>;
    using DumpPart = std::function<nlohmann::ordered_json()>;
    // The screen centre (reference pixels) of the topmost active UI object
    // with the name, or nothing.
    using UiLocator = std::function<std::optional<Vec2>(const std::string& name)>;

    ScriptDriver(Engine& engine, JsonLines& out);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // Runs every command; 0 when all ran, 2 after the first that could not.
    int Run(std::istream& script);
    // Runs one line; false (after the error line) when it could not run.
    bool Execute(const std::string& line);

    void AddCommand(const std::string& name, Handler handler);
    void SetDumpPart(const std::string& key, DumpPart part);
    void SetUiLocator(UiLocator locator) { uiLocator_ = std::move(locator); }
    // The centre of the topmost active UI object with the name (after the
    // name preparer ran), in reference pixels, or nothing.
    std::optional<Vec2> Locate(const std::string& name) {
        PrepareName(name);
        return uiLocator_ ? uiLocator_(name) : std::nullopt;
    }
    // Run with the name before `click` and `inspect` look an object up, so a
    // screen can bring it into being first (the level map keeps buttons only
    // near its viewport and scrolls to the one asked for, as a player would).
    void SetNamePreparer(std::function<void(const std::string& name)> preparer) {
        namePreparer_ = std::move(preparer);
    }
    void PrepareName(const std::string& name) {
        if (namePreparer_) {
            namePreparer_(name);
        }
    }
    // Run by every command that changes the scene, before it does (the
    // services let the start-up road finish there).
    void SetBeforeSceneCommand(std::function<void()> hook) { beforeScene_ = std::move(hook); }
    void RunBeforeSceneCommand() {
        if (beforeScene_) {
            beforeScene_();
        }
    }

    nlohmann::ordered_json Dump() const;
    JsonLines& Out() { return out_; }
    Engine& GetEngine() { return engine_; }

    // Helpers for commands.
    void RunFrames(int count);
    void RunSeconds(double seconds);
    void QueuePointer(const std::string& kind, Vec2 position);
    // Lets the start-up road finish (the start scene's own load) before a
    // command changes the scene, so that start-up does not undo it.
    void FinishStartUp();

  private:
    void AddBuiltInCommands();
    // The click command, which needs the UI locator.
    void Click(CommandArgs& args);

    Engine& engine_;
    JsonLines& out_;
    std::map<std::string, Handler> commands_;
    std::vector<std::pair<std::string, DumpPart>> dumpParts_;
    UiLocator uiLocator_;
    std::function<void()> beforeScene_;
    std::function<void(const std::string&)> namePreparer_;
    int sceneListener_ = 0;
};

}  // namespace tb
