/*
 * Connects script commands to the HTTP, ad, review and popup services and brings the start scene
 * to a settled state before a script changes scenes. AddServiceCommands registers handlers that
 * check their words, call a service and, where the game has to react, run a frame. WaitForHttp
 * ties frames to real time while requests are open, and FinishStartUpRoad builds on it to see the
 * first fetch through. The handlers hold a reference to the driver that stores them, and the link
 * opener holds one to its output, which must outlive any use of the opener.
 */
#include "ServiceCommands.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "ScriptDriver.h"
#include "platform/ads/Ads.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/http/Http.h"
#include "platform/links/Links.h"
#include "platform/log/Log.h"
#include "platform/time/GameTime.h"
#include "services/APIManager.h"
#include "services/AdManager.h"
#include "services/AppAdData.h"
#include "services/GameController.h"
#include "services/PackagePopUpViews.h"

namespace tb {
namespace {

using Clock = std::chrono::steady_clock;
// Real seconds on the steady clock, so neither the game's time scale nor a change of the system
// time affects the limit.
constexpr std::chrono::seconds kHttpWaitLimit{30};
// Frames the start scene may take to change scene once its fetch has ended.
constexpr int kSceneChangeFrames = 120;
// Frames the start scene's services may take before their first fetch starts.
constexpr int kStartFrames = 10;

nlohmann::ordered_json DumpAds() {
    const Ads& ads = Ads::Current();
    const std::optional<AdFormat> fullscreen = ads.FullScreenOnScreen();
    // The same keys as the default in ScriptDriver::Dump, so the dump keeps its shape with or
    // without this part. Both branches of the choice are wrapped as JSON because a name and null
    // have no common type.
    return {{"banner", ads.BannerState()},
            {"fullscreen", fullscreen ? nlohmann::ordered_json(AdFormatName(*fullscreen))
                                      : nlohmann::ordered_json(nullptr)}};
}

// Every value of the remote configuration in force, by key.
nlohmann::ordered_json RemoteConfigLine() {
    using D = AdPackage::AppAdData;
    const AdPackage::APIManager* api = AdPackage::APIManager::Instance;
    nlohmann::ordered_json line;
    // The instance is null while the services are not running, which prints false. The values
    // below are static members and can be read without it.
    line["fetched"] = api && api->isAdApiDataFetched;
    line["app_id"] = D::app_id;
    line["ads_show_flag"] = D::ads_show_flag;
    line["custom_ads_show_flag"] = D::custom_ads_show_flag;
    line["am_app_id"] = D::am_app_id;
    line["am_banner"] = D::am_banner;
    line["am_app_open"] = D::am_app_open;
    line["am_interstitial"] = D::am_interstitial;
    line["am_reward_video"] = D::am_reward_video;
    line["rating"] = D::rating;
    line["in_app_review"] = D::in_app_review;
    line["ad_time"] = D::ad_time;
    line["inAppPurchaseCounter"] = D::inAppPurchaseCounter;
    line["minimum_rate_star"] = D::minimum_rate_star;
    line["in_house_ads_app_id"] = D::in_house_ads_app_id;
    line["ad_type"] = D::ad_type;
    line["random_ad_count_go"] = D::random_ad_count_go;
    line["random_ad_count_back"] = D::random_ad_count_back;
    line["ads_frequency_count"] = D::ads_frequency_count;
    line["custom_ads_frequency_count"] = D::custom_ads_frequency_count;
    line["show_other_apps"] = D::show_other_apps;
    line["show_new_app_popup"] = D::show_new_app_popup;
    line["new_app_popup_repeat_time"] = D::new_app_popup_repeat_time;
    line["latest_app_version"] = D::latest_app_version;
    line["force_update"] = D::force_update;
    line["force_update_title"] = D::force_update_title;
    line["native_carousal_apps"] = D::native_carousal_apps;
    line["app_open_status"] = D::app_open_status;
    line["play_ad_show_status"] = D::play_ad_show_status;
    line["in_review_ads_show_flag"] = D::in_review_ads_show_flag;
    line["in_review_app_version"] = D::in_review_app_version;
    line["banner_ads_show_flag"] = D::banner_ads_show_flag;
    return line;
}

// What a screen asks of the ad manager, for scripts.
void RequestAd(const std::string& what) {
    // Looked up on each request, since the manager exists only while the services run. Its absence
    // is reported before the wanted ad is looked at.
    AdPackage::AdManager* manager = AdPackage::AdManager::Instance;
    if (!manager) {
        throw CommandError("ads request: the app services are not running");
    }
    if (what == "interstitial") {
        manager->ShowInterstitial();
    } else if (what == "rewarded") {
        // The reward callback only writes a log line, which shows in the log that it was called.
        manager->ShowRewarded([] { Log::Info("Reward handed to the player"); }, nullptr);
    } else if (what == "banner") {
        manager->ShowBanner();
    } else if (what == "hide-banner") {
        manager->HideBanner();
    } else {
        throw CommandError(fmt::format(
            "ads request: expected interstitial, rewarded, banner or hide-banner, got \"{}\"",
            what));
    }
}

}  // namespace

// Ends when nothing is in flight, after 30 real seconds or on a quit request, whichever comes
// first. It runs no frame if nothing is in flight at the start. The conditions are tested between
// frames, and reaching the limit raises no error, so a caller cannot tell from the return which
// one ended it.
void WaitForHttp(ScriptDriver& driver) {
    Engine& engine = driver.GetEngine();
    // Converts the frame's length from fractional seconds to the clock's own ticks, so that it can
    // be added to a Clock::time_point.
    const auto frameTime = [] {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(GameTime::unscaledDeltaTime()));
    };
    const Clock::time_point start = Clock::now();
    Clock::time_point frameEnd = start + frameTime();
    while (Http::InFlight() > 0 && Clock::now() - start < kHttpWaitLimit &&
           !engine.QuitRequested()) {
        // A frame stands for real time, so a server's time-outs elapse as on
        // a device; within that time the frame waits for the answers first.
        // An answer that comes in time is then taken by the same frame however
        // loaded the machine is, which keeps seeded scripts frame-exact.
        while (Http::Unanswered() > 0 && Clock::now() < frameEnd) {
            // Polls in short sleeps so that waiting for an answer does not keep a processor core
            // busy.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine.RunFrame();
        // Holds the frame to its full length even when the answers came early. If the frame ran
        // over, this returns at once.
        std::this_thread::sleep_until(frameEnd);
        // Counts from the planned end, not from now, so delays do not add up. With 16 ms frames
        // the ends are planned at 16 and 32; a first frame that finishes at 20 leaves the second
        // 12 ms.
        frameEnd += frameTime();
    }
}

// Works in three bounded steps: wait for the fetch to start, wait for it to end, then wait for the
// scene to change. Calling it again later is harmless, because it returns early once the active
// scene is no longer 0.
void FinishStartUpRoad(ScriptDriver& driver) {
    if (Scenes::ActiveIndex() < 0) {
        driver.RunFrames(1);  // the start scene is built by the first frame
    }
    // Without an APIManager there is no fetch to wait for, and on another scene the start-up is
    // already over.
    if (Scenes::ActiveIndex() != 0 || !AdPackage::APIManager::Instance) {
        return;
    }
    // The services start their fetch in their first frames on the scene.
    for (int i = 0;
         i < kStartFrames && Http::InFlight() == 0 && !AdPackage::APIManager::StartUpRoadDecided();
         ++i) {
        // Stops at the first request in flight or once the road is decided, and gives up after 10
        // frames. No frame runs if either already holds.
        driver.RunFrames(1);
    }
    // Returns at once if no fetch was started above.
    WaitForHttp(driver);
    // Runs only if the road was decided. If the wait ran out undecided, no frame is spent here;
    // otherwise at most 120 frames are given to the change.
    for (int i = 0; i < kSceneChangeFrames && Scenes::ActiveIndex() == 0 &&
                    AdPackage::APIManager::StartUpRoadDecided();
         ++i) {
        driver.RunFrames(1);
    }
}

void AddServiceCommands(ScriptDriver& driver) {
    driver.AddCommand("http-wait", [&driver](CommandArgs& args) {
        args.End();
        WaitForHttp(driver);
    });
    driver.AddCommand("remote-config", [&driver](CommandArgs& args) {
        args.End();
        driver.Out().Write({{"remoteConfig", RemoteConfigLine()}});
    });
    driver.AddCommand("ads", [&driver](CommandArgs& args) {
        const std::string verb = args.Word("fill, close or reward");
        Ads& ads = Ads::Current();
        if (verb == "fill") {
            const std::string value = args.Word("on or off");
            args.End();
            if (value != "on" && value != "off") {
                throw CommandError(fmt::format("ads fill: expected on or off, got \"{}\"", value));
            }
            // Changes a setting only, so this verb returns without running a frame, unlike the
            // others.
            ads.SetFill(value == "on");
            return;
        }
        if (verb == "request") {
            RequestAd(args.Word("interstitial, rewarded, banner or hide-banner"));
            args.End();
            driver.RunFrames(1);
            return;
        }
        // The verbs left take no further words. An unknown verb followed by another word is
        // therefore reported as an unexpected argument.
        args.End();
        if (verb == "close") {
            ads.CloseFullScreen();
        } else if (verb == "reward") {
            // A false result means there was no rewarded ad to grant; it becomes an error so that
            // the script stops there.
            if (!ads.GrantReward()) {
                throw CommandError("ads reward: no rewarded ad is on screen");
            }
        } else {
            throw CommandError(
                fmt::format("ads: expected fill, close, reward or request, got \"{}\"", verb));
        }
        driver.RunFrames(1);
    });
    driver.AddCommand("review", [&driver](CommandArgs& args) {
        const std::string verb = args.Word("request");
        args.End();
        AdPackage::GameController* controller = AdPackage::GameController::Instance;
        // A wrong verb is reported first, even when the controller is missing too.
        if (verb != "request" || !controller) {
            throw CommandError(verb != "request" ? "review: expected request"
                                                 : "review: the app services are not running");
        }
        controller->RequestInAppReview();
        driver.RunFrames(1);
    });
    driver.AddCommand("package-popup", [&driver](CommandArgs& args) {
        const std::string name = args.Word("popup type");
        args.End();
        std::optional<AdPackage::PopUpType> type;
        // Finds the type by comparing the names of values 0 to 9, as the lookup runs only from
        // value to name. A type numbered 10 or higher would not be found until this bound is
        // raised.
        for (int value = 0; value < 10; ++value) {
            if (AdPackage::PopUpTypeName(static_cast<AdPackage::PopUpType>(value)) == name) {
                type = static_cast<AdPackage::PopUpType>(value);
            }
        }
        // The type is tested first, so an empty optional is not dereferenced. An unknown name and
        // a popup that would not open give the same error.
        if (!type || !AdPackage::AdManager::OpenPopUp(*type)) {
            throw CommandError(fmt::format("package-popup: cannot open \"{}\"", name));
        }
        driver.RunFrames(1);
    });
    driver.SetDumpPart("ads", [] { return DumpAds(); });
    // Reached through ScriptDriver::FinishStartUp, which the `scene` command calls before it
    // loads.
    driver.SetBeforeSceneCommand([&driver] { FinishStartUpRoad(driver); });
    JsonLines& out = driver.Out();
    // Captures the output itself rather than the driver, and replaces the opener for the whole
    // program, not just for script commands.
    Links::SetOpener([&out](const std::string& url) { out.Write({{"url", url}}); });
}

}  // namespace tb
