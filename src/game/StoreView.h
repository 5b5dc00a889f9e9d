#pragma once
// The store as the screen shows it, read-only, for the host's shopper: which
// tab is up, which good is selected, where the buttons that send a message
// are. Taken fresh each frame, like BattleView.
#include <string>

#include "framework/SceneManager.h"

namespace engine {
class Node;
}
class StoreManager;

class StoreView {
public:
    /// The store on screen now, once it has drawn its goods (present() is false before and elsewhere).
    static StoreView Current();
    /// The first node at or below root whose button sends message; null when none does.
    static engine::Node* ButtonSending(engine::Node* root, const std::string& message);

    bool present() const { return mStore != nullptr; }
    /// The store's own node: its tabs ("Tab_%d") and goods ("Select_%d_%d") are below it.
    engine::Node* node() const;
    /// A tab is still sliding in: taps on the goods wait until it is done.
    bool switchingTab() const;
    /// The tab up (1 weapons, 2 ship and items, 3 pets).
    int tab() const;
    /// The good selected on tab, its place in the row from 1.
    int selectedPlace(int tab) const;
    /// The action button under the selected good that sends message ("BuyLevelUp", "Enquip"...); null
    /// when none shows it.
    engine::Node* actionButton(const std::string& message) const;

private:
    explicit StoreView(const StoreManager* store) : mStore(store) {}
    const StoreManager* mStore;
};
