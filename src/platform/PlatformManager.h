#pragma once
// The platform-neutral front the game calls: the bridge's facts, and the one
// operation through which every offer grants a package or a gem exchange.
#include <functional>
#include <string>

class PlatformManager {
public:
    static std::string GetChannel();
    static std::string GetDeviceID();
    static std::string GetVersion();
    static bool GetCanPostData();

    /// Grants package 11-30 or gem exchange above 2200 (other ids grant nothing),
    /// runs and clears mGrantCallback, sends PkgGranted(id) to every listener of
    /// the current scene, saves the profile, then sends "UpdateUI".
    static void GrantPkg(int id);

    /// The back key on the title: on a phone the game goes to the background (the activity's
    /// moveTaskToBack, asked through the bridge as kMoveTaskToBack); where nothing answers
    /// that, the game's view closes, which ends the host's run.
    static void LeaveApp();
    static constexpr const char* kMoveTaskToBack = "MoveTaskToBack";

    /// One-shot: run by the next GrantPkg, then cleared.
    static std::function<void()> mGrantCallback;
};
