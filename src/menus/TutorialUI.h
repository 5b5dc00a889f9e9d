#pragma once
// The tutorial overlay: runs one step at a time over the running scene, with
// the step's picture, the NPC, the talk bubble, the pointing finger and the
// mask. The overlay's collider keeps touches off the screen underneath while
// a step wants the player's attention. Kept for the process by GlobalDialog.
//
// A step may point at a node of the screen underneath. While that node is on
// the screen and nothing covers it, the mask leaves a hole over it, the finger
// points at it and the picture's "OnNext" button sits on it, so the player
// taps the real button's place; otherwise the button stays where the picture
// has it, so the step can always be finished.
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "framework/YmBackKey.h"
#include "framework/YmComponent.h"
#include "menus/TutorialStep.h"

class YmButtonMessage;
class YmCollider;

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

class TutorialUI : public YmComponent, public YmBackHandler {
public:
    YM_CREATE_FUNC(TutorialUI)
    /// A step on show takes the key (its own button is the only way on); between steps the
    /// overlay is not in the way.
    YmBackAction GetBackAction() override;
    bool init() override;
    ~TutorialUI() override;

    static constexpr const char* kPictureFile = "Jsons/TutorialUI/Tutorial_%d.json";
    static constexpr const char* kNextMessage = "OnNext";
    /// Air around a pointed node inside the mask's hole.
    static constexpr float kHolePadding = 10.f;

    void Start() override {}
    void Update(float dt) override;
    void OnOwnerEnter() override;
    void OnOwnerExit() override;

    /// "OnNext" finishes the running step; other names (and no step) are ignored.
    void OnYmButtonMessage(va_list args);

    /// Ends and destroys the running step, clears the picture, collider and step updates
    /// (also when id has no class), then starts step id.
    void ShowStep(int id);
    /// Replaces the step picture by "Jsons/TutorialUI/Tutorial_<id>.json"; false when it cannot be read.
    bool ShowStepUI(int id);
    void HideStepUI();
    void ShowCollider(bool on);
    /// NPC, finger, talk bubble and mask fully transparent.
    void HideAll();
    /// Ends the running step at once: picture hidden, collider and step updates off.
    void FinishStep();

    /// The shown picture holds a button sending "OnNext" (now aimed at this overlay).
    bool HasNextButton() const { return mNextButton != nullptr; }
    /// Points at the node at "//" + path in the running scene; "" points at nothing.
    void PointAt(const std::string& path);
    /// Points at the first button of the running scene that sends message (outside the overlay).
    void PointAtButton(const std::string& message);
    /// The node pointed at while it can be reached, else null.
    engine::Node* GetPointTarget() const { return mPointTarget.get(); }
    /// True when the pointed node is on the screen and uncovered: the step's button sits on it.
    bool IsPointing() const { return mPointing; }
    /// What the NPC says: the picture's "Label_Text", or its "Label_TextAlone" while the step
    /// cannot point at what it was asked to (the player goes on with the picture's own button).
    const std::string& GetTalkText() const;
    /// The NPC says the picture's label name instead of its "Label_Text"; false (words kept) when
    /// the picture has no such label. For a step whose words depend on what it finds.
    bool UseText(const std::string& name);

    TutorialStep* GetStep() const { return mStep.get(); }
    int GetStepID() const { return mStep ? mStep->mID : 0; }

    std::unique_ptr<TutorialStep> mStep;
    bool mStepUpdate = false;
    engine::RefPtr<engine::Node> mStepUI; ///< the current step picture
    engine::Sprite* mNPC = nullptr;       ///< "NPC"; not owning
    engine::Node* mFinger = nullptr;      ///< "Finger"; not owning
    engine::Node* mTalk = nullptr;        ///< "Group_Talk"; not owning
    engine::Node* mMask = nullptr;        ///< "Mask"; not owning
    YmCollider* mCollider = nullptr;      ///< on the owner; not owning

protected:
    TutorialUI() = default;

private:
    /// Takes the step picture away with what was read from it (its texts, point and button).
    void DropPicture();
    /// Calls into the running step go through here, so a step replaced from inside its own
    /// Start, Update or OnNext is freed only after that call has returned.
    template <class F> void CallStep(F&& call);
    void Layout();
    /// The pointed node's touch area in this overlay's space; false when it is off the screen.
    bool TargetRect(engine::Rect& out) const;
    /// True when another collider than the target's own would take a touch at the target.
    bool IsCovered(const engine::Vec2& world) const;
    void LayoutMask(const engine::Rect* hole);
    void LayoutTalk(const engine::Rect* hole);
    /// The pointing hand comes from above when the hole sits too low for it to reach up.
    bool FingerPointsDown(const engine::Rect& hole) const;
    /// Where the hand pointing at hole is drawn, its bob included (this overlay's space).
    engine::Rect FingerArea(const engine::Rect& hole) const;
    void LayoutFinger(const engine::Vec2& at, bool pointDown);
    void SetNextButton(const engine::Rect* onto);
    bool FloatsByTheBubble() const;
    engine::Rect VisibleRect() const;

    std::vector<std::unique_ptr<TutorialStep>> mRetired;
    int mStepCalls = 0;

    engine::RefPtr<engine::Node> mPointTarget;
    bool mPointing = false;
    bool mHasPicturePoint = false;
    engine::Vec2 mPicturePoint;          ///< the picture's "Point", in this overlay's space
    engine::Node* mNextButton = nullptr; ///< in mStepUI; not owning
    engine::Vec2 mNextRest;
    std::string mTalkText;
    std::string mAloneText;
    bool mPointAsked = false;
    engine::Label* mTalkLabel = nullptr; ///< "Group_Talk/Label_Talk"; not owning
    engine::Node* mTalkBubble = nullptr; ///< "Group_Talk/Sprite_Talk"; not owning
    engine::Node* mTalkTail = nullptr;   ///< "Group_Talk/Sprite_Tail"; not owning
    bool mTalkShown = false;
    bool mTalkMirrored = false;
    engine::Rect mTalkBox;                   ///< the bubble, in this overlay's space, while shown
    std::vector<engine::Sprite*> mMaskParts; ///< children of mMask; not owning
    float mClock = 0.f;
};
