#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tb {

class Backend;

// The app's services: the process-wide fronts the game reaches through
// static calls (settings store, audio device, local clock; HTTP, ads, review,
// share as they come). They are installed here, in one place, and put back
// to their built-in stand-ins in reverse order when the object goes, so that
// nothing outlives the run it served.
//
// Two lifetimes, two objects in RunApp: the services that outlive the engine
// (objects destroyed with the last scene may still write settings), and the
// services of the engine's device, which go before it.
//
// A new service is one more Install... function below: it installs its front
// and registers, with Installed, how to put the stand-in back.
class AppServices {
  public:
    AppServices() = default;
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // Records an installed service and how to uninstall it.
    void Installed(std::string name, std::function<void()> uninstall);
    // Keeps an object a service needs (a store, a client) until it is uninstalled.
    template <class T>
    T& Keep(std::unique_ptr<T> object) {
        T& kept = *object;
        kept_.push_back(std::shared_ptr<void>(std::move(object)));
        return kept;
    }
    // The names of the installed services, in install order.
    std::vector<std::string> Names() const;

  private:
    struct Entry {
        std::string name;
        std::function<void()> uninstall;
    };
    std::vector<Entry> installed_;
    std::vector<std::shared_ptr<void>> kept_;
};

// The settings store, opened in the folder (in memory only when it is empty
// or cannot be used).
void InstallSettings(AppServices& services, const std::string& dataFolder);
// A local clock fixed at the given local time, advancing with game time.
void InstallFixedClock(AppServices& services, long long localSeconds);
// The device's own services: its audio output, when it has one.
void InstallDeviceServices(AppServices& services, Backend& device);
// The build settings of the shipped file with the command line's overrides
// (an empty text keeps the file's value): the remote-configuration endpoint
// and the installed app's version text; `developer` switches the developer's
// tools on whatever the file says.
void InstallBuildSettings(AppServices& services, const std::string& configUrl,
                          const std::string& appVersion, bool developer);
// The drop-panel transition as the scene changer of every screen button and
// back step, and the ad manager behind the screens' back buttons and their
// banner and interstitial requests.
void InstallSceneChanger(AppServices& services);

}  // namespace tb
