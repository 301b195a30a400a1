#pragma once

namespace tb {

// Where an outside service (audio, HTTP, ads, review) is installed: one
// implementation at a time, installed by the app for its run (tests install
// recording ones), and a built-in stand-in of the service's choosing while
// none is. An implementation that goes away uninstalls itself.
template <class Service, class BuiltIn>
class ServiceSlot {
  public:
    static Service& Current() {
        if (installed) {
            return *installed;
        }
        static BuiltIn builtIn;
        return builtIn;
    }
    // Null puts the built-in stand-in back.
    static void Use(Service* service) { installed = service; }
    static void Forget(const Service* service) {
        if (installed == service) {
            installed = nullptr;
        }
    }

  private:
    static inline Service* installed = nullptr;
};

}  // namespace tb
