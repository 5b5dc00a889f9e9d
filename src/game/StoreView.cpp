/*
 * Finds the filled store in the current scene and answers questions about its tab, its selection
 * and its buttons without changing it. The member queries read through the pointer that Current()
 * found; with no store they give null, false or 0.
 */
#include "StoreView.h"

#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "framework/YmButtonMessage.h"
#include "menus/StoreManager.h"

StoreView StoreView::Current()
{
    if (SceneManager::getInstance()->GetCurrentScene() != ESceneName::Store) return StoreView(nullptr);
    // The component sits on the node of its own name below the screen's root.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* ui = scene ? scene->getChildByPath("//StoreManager") : nullptr;
    auto* store = ui ? dynamic_cast<StoreManager*>(ui->getComponent("StoreManager")) : nullptr;
    return StoreView(store && store->mFilled ? store : nullptr);
}

// Searches depth first and tests a node before its children, so a parent wins over a match below
// it. A node whose button sends another message still has its children searched.
engine::Node* StoreView::ButtonSending(engine::Node* root, const std::string& message)
{
    if (!root) return nullptr;
    if (auto* bm = dynamic_cast<YmButtonMessage*>(root->getComponent("YmButtonMessage")))
        if (bm->mMessage == message) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* hit = ButtonSending(child, message)) return hit;
    return nullptr;
}

engine::Node* StoreView::node() const
{
    return mStore ? mStore->getOwner() : nullptr;
}

bool StoreView::switchingTab() const
{
    return mStore && mStore->mTabCooldown > 0.f;
}

int StoreView::tab() const
{
    return mStore ? mStore->mCurTab : 0;
}

int StoreView::selectedPlace(int tab) const
{
    // Tabs count from 1 but mSelected from 0: tab 3 reads mSelected[2]. A tab out of range gives
    // 0, which is no place, as places start at 1.
    if (!mStore || tab < 1 || tab > StoreManager::kTabCount) return 0;
    return mStore->mSelected[size_t(tab - 1)];
}

engine::Node* StoreView::actionButton(const std::string& message) const
{
    if (!mStore) return nullptr;
    for (engine::Node* button : mStore->mActionBtns) {
        auto* bm = button ? dynamic_cast<YmButtonMessage*>(button->getComponent("YmButtonMessage")) : nullptr;
        if (bm && bm->mMessage == message) return button;
    }
    return nullptr;
}
