#pragma once
// The shared dialogs (package offers, shop, lucky roll, unlock slot,
// tutorial) live above the battle, yet the battle and its HUD open them. They
// reach them through this interface, which the start-up connects to the real
// dialogs. Unconnected, no dialog can be shown: each counts as refused at
// once and its close callback runs, so whoever waits on it goes on.
#include <functional>

/// How a package offer closed.
enum class EPkgClose {
    Refused, ///< closed by the player, or its dialog could not be shown
    Taken,
};

class DialogSeam {
public:
    using Callback = std::function<void()>;

    /// The connected dialogs, or the refusing default; never null.
    static DialogSeam* get();
    /// Connects the real dialogs (null restores the default). Not owned.
    static void set(DialogSeam* dialogs);

    virtual ~DialogSeam() = default;

    /// True when package id has an offer dialog that can be shown.
    virtual bool HasPkgDialog(int id) { return false; }
    /// Shows the offer of package id; onClosed runs once when it closes, taken or refused
    /// (at once when it cannot be shown).
    virtual void ShowPkg(int id, Callback onClosed);
    /// How the last offer closed.
    virtual EPkgClose LastPkgCloseType() { return EPkgClose::Refused; }
    /// Opens the shop on tab (1 gold, 2 gems, -1 the last one); onClosed runs when it closes.
    virtual void ShowShop(int tab, Callback onClosed);
    /// The weapon-slot unlock dialog; onClosed runs when it closes.
    virtual void ShowUnlockSlotUI(Callback onClosed);
    /// The lucky roll dialog.
    virtual void ShowRollGame() {}
    /// Tutorial step `step`; false (and nothing shown) when the tutorial cannot be shown.
    virtual bool ShowTutorial(int step) { return false; }
    /// ShowTutorial unless the profile has passed that step.
    virtual void CheckShowTutorial(int step) {}
};
