#pragma once

namespace tb {

class ScriptDriver;

// The driver's commands for the outside services: `http-wait`, `remote-config`
// (prints {"remoteConfig": {...}}, every value in force), `ads fill
// on|off`, `ads close`, `ads reward`, `ads request interstitial|rewarded|
// banner|hide-banner` (what a screen asks of the ad manager), `review
// request`, `package-popup TYPE` (a PopUpType name); the dump's `ads` part; the `url`
// line of every URL the app opens. While it lives, scene commands first let
// the start-up road finish.
void AddServiceCommands(ScriptDriver& driver);

// Runs the start-up road to its end: the start scene's fetch (as
// http-wait), then its change to the next scene. Nothing when the start
// scene has moved on already or there is none.
void FinishStartUpRoad(ScriptDriver& driver);

// http-wait: runs frames until no HTTP request is in flight, paced to real
// time while one is, for at most 30 real seconds.
void WaitForHttp(ScriptDriver& driver);

}  // namespace tb
