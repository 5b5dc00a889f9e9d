#pragma once
// The tutorial overlay: runs one step at a time over the running scene, with
// the step's picture, the NPC, the talk bubble, the pointing finger and the
// mask. The overlay's collider keeps touches off the screen underneath while
// a step wants the player's attention. Kept for the process by GlobalDialog.
#include <cstdarg>
#include <memory>

#include "framework/YmComponent.h"
#include "menus/TutorialStep.h"

class YmCollider;

namespace engine {
class Node;
class Sprite;
} // namespace engine

class TutorialUI : public YmComponent {
public:
    YM_CREATE_FUNC(TutorialUI)
    bool init() override;
    ~TutorialUI() override;

    void Start() override {}
    void Update(float dt) override;
    void OnOwnerEnter() override;
    void OnOwnerExit() override;

    /// "OnNext" finishes the running step; other names (and no step) are ignored.
    void OnYmButtonMessage(va_list args);

    /// Ends and destroys the running step (also when id has no class), then starts step id.
    void ShowStep(int id);
    /// Replaces the step picture by "Jsons/TutorialUI/Tutorial_<id>.json"; false when it cannot be read.
    bool ShowStepUI(int id);
    void HideStepUI();
    void ShowCollider(bool on);
    /// NPC, finger, talk bubble and mask fully transparent.
    void HideAll();
    /// Ends the running step at once: picture hidden, collider and step updates off.
    void FinishStep();

    TutorialStep* GetStep() const { return mStep.get(); }
    int GetStepID() const;

    std::unique_ptr<TutorialStep> mStep;
    bool mStepUpdate = false;
    engine::Node* mStepUI = nullptr; ///< retained while shown
    engine::Sprite* mNPC = nullptr;  ///< "NPC"; not owning
    engine::Node* mFinger = nullptr; ///< "Finger"; not owning
    engine::Node* mTalk = nullptr;   ///< "Group_Talk"; not owning
    engine::Node* mMask = nullptr;   ///< "Mask"; not owning
    YmCollider* mCollider = nullptr; ///< on the owner; not owning

protected:
    TutorialUI() = default;

private:
    /// Steps replaced from inside their own OnNext wait here until that call returns.
    std::unique_ptr<TutorialStep> mRetired;
    int mInNext = 0;
};
