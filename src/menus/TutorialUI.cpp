#include "menus/TutorialUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "framework/YmButtonMessage.h"
#include "framework/YmCollider.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "framework/YmScene.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

const char* const kLog = "tutorial";
const engine::Color3B kInk(42, 26, 18);
constexpr uint8_t kMaskOpacity = 165;
constexpr int kMaskParts = 4;
/// Local z-orders inside the overlay: mask, picture, NPC and talk, finger.
constexpr int kPictureZ = 1;
/// The finger bobs this far (design units) about once a second.
constexpr float kFingerBob = 10.f;
// Cycles per second: at 1.2 one full bob takes about 0.83 s.
constexpr float kFingerHz = 1.2f;
/// Height the hand needs below a target to point at it from below.
constexpr float kFingerRoom = 130.f;
/// Room kept around the NPC and its bubble when they are moved away from a hole.
constexpr float kTalkMargin = 16.f;
constexpr float kBubbleMinWidth = 200.f;
constexpr float kBubbleMinHeight = 84.f;
constexpr float kBubblePadX = 22.f;
constexpr float kBubblePadY = 16.f;
constexpr float kNPCWidth = 150.f;
/// Air between the bubble and the picture's own button beside it.
constexpr float kButtonGap = 18.f;
/// The tail's centre: this far out of the bubble's side, this far above its bottom.
constexpr float kTailReach = 12.f;
constexpr float kTailLift = 30.f;

// A node counts as inside itself. A null node or a null ancestor gives false.
bool IsInside(const Node* node, const Node* ancestor)
{
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

void SetOpacity(Node* node, uint8_t opacity)
{
    if (!node) return;
    // Without the cascade the children would keep their own opacity and stay visible when a group
    // is set to 0.
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(opacity);
}

/// The first node of the subtree (root included) with a button that sends message.
YmButtonMessage* FindButton(Node* root, const std::string& message, const Node* skip)
{
    if (!root || root == skip) return nullptr;
    if (auto* bm = dynamic_cast<YmButtonMessage*>(root->getComponent("YmButtonMessage"))) {
        // A set mMessage wins; while it is still empty, the name is taken from the "message"
        // argument, so a button can be found before it has copied it.
        const std::string sent =
            bm->hasArg("message") && bm->mMessage.empty() ? bm->args("message").asString() : bm->mMessage;
        if (sent == message) return bm;
    }
    // Depth first: a parent is tested before its children, and an earlier child's whole subtree
    // before the next child. The skip node is left out together with everything below it.
    for (Node* child : root->getChildren())
        if (YmButtonMessage* hit = FindButton(child, message, skip)) return hit;
    return nullptr;
}

// The corners may come in any order, since a conversion between spaces can swap them; the size is
// never negative. (5, 1) and (2, 3) give origin (2, 1) and size 3 by 2.
Rect Union(const Vec2& a, const Vec2& b)
{
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return Rect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
}

float SharedArea(const Rect& a, const Rect& b)
{
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 0.f && h > 0.f ? w * h : 0.f;
}

} // namespace

bool TutorialUI::init()
{
    BindMessage("YmButtonMessage", &TutorialUI::OnYmButtonMessage);
    AnswerButton(kNextMessage, [this](engine::Node*) {
        if (!mStep) return;
        TutorialStep* step = mStep.get();
        CallStep([step] { step->OnNext(); });
    });
    return true;
}

TutorialUI::~TutorialUI() = default;

template <class F> void TutorialUI::CallStep(F&& call)
{
    // The overlay itself is held too: a step may close the scene it sits in.
    engine::RefPtr<TutorialUI> keep(this);
    // Counts nested calls. When OnNext calls ShowStep, the old step's End runs at depth 2 and
    // returns to 1, so the old step is retired, not freed; the list is emptied once the outer
    // OnNext has returned and the depth is 0.
    ++mStepCalls;
    call();
    if (--mStepCalls == 0) mRetired.clear();
}

void TutorialUI::OnOwnerEnter()
{
    mTalk = findChildNode("Group_Talk");
    mNPC = dynamic_cast<engine::Sprite*>(findChildNode("NPC"));
    mFinger = findChildNode("Finger");
    mMask = findChildNode("Mask");
    mTalkLabel = dynamic_cast<engine::Label*>(findChildNode("Label_Talk"));
    mTalkBubble = findChildNode("Sprite_Talk");
    mTalkTail = findChildNode("Sprite_Tail");
    mCollider = mOwner ? dynamic_cast<YmCollider*>(mOwner->getComponent("YmCollider")) : nullptr;
    // The bands are built once; a second entry finds them in mMaskParts and does not add four
    // more.
    if (mMask && mMaskParts.empty()) {
        // Four dark bands around the hole; without a hole the first covers everything.
        for (int i = 0; i < kMaskParts; ++i) {
            engine::Sprite* part = engine::Sprite::createSolid(engine::Size(1, 1));
            if (!part) break;
            part->setAnchorPoint(Vec2(0, 0));
            part->setColor(kInk);
            part->setOpacity(kMaskOpacity);
            mMask->addChild(part);
            mMaskParts.push_back(part);
        }
    }
    // Needs the mCollider lookup above. HideAll comes last because ShowCollider may lay out a
    // picture still held from before and make its parts visible again.
    ShowCollider(false);
    ListenMessage();
    HideAll();
}

void TutorialUI::OnOwnerExit()
{
    UnListenMessage();
}

YmBackAction TutorialUI::GetBackAction()
{
    const bool stepOnShow = mStepUI || (mCollider && mCollider->mActive);
    return stepOnShow ? YmBackAction::Ignore() : YmBackAction::Pass();
}

void TutorialUI::Update(float dt)
{
    mClock += dt;
    // ShowStep clears mStepUpdate before Start, so a step that wants Update has to switch it on
    // from Start or later.
    if (mStepUpdate && mStep) {
        TutorialStep* step = mStep.get();
        CallStep([step, dt] { step->Update(dt); });
    }
    // Runs after the step's own update, so changes the step made there show in the same frame. It
    // also moves the finger's bob along.
    if (mStepUI) Layout();
}

void TutorialUI::OnYmButtonMessage(va_list args)
{
    AnswerButtonMessage(va_arg(args, const char*), nullptr);
}

void TutorialUI::ShowStep(int id)
{
    if (mStep) {
        // Moved out before End runs, so during End the overlay has no running step: GetStep gives
        // null and GetStepID gives 0.
        std::unique_ptr<TutorialStep> old = std::move(mStep);
        TutorialStep* ending = old.get();
        CallStep([ending] { ending->End(); });
        // Still on the stack (this call comes from inside one of its own calls): freed on return.
        if (mStepCalls > 0) mRetired.push_back(std::move(old));
    }
    // Whatever the old step left on, a new one (or none) starts from a clear overlay.
    HideStepUI();
    ShowCollider(false);
    mStepUpdate = false;
    PointAt("");
    mStep.reset(TutorialStep::CrateStep(id));
    if (!mStep) {
        YM_LOG_WARN(kLog, "no tutorial step %d", id);
        return;
    }
    // Set before Start, which already calls back into the overlay.
    mStep->mTutorialUI = this;
    TutorialStep* step = mStep.get();
    CallStep([step] { step->Start(); });
}

void TutorialUI::DropPicture()
{
    if (mStepUI) {
        mStepUI->removeFromParent();
        mStepUI.reset();
    }
    // The button belonged to the picture just removed, so the raw pointer must not outlive it.
    mNextButton = nullptr;
    mTalkText.clear();
    mAloneText.clear();
    mHasPicturePoint = false;
}

bool TutorialUI::ShowStepUI(int id)
{
    DropPicture();
    if (!mOwner) return false;
    const std::string file = engine::format(kPictureFile, id);
    Node* picture = YmNodeReader::ReadNodeFromJson(file);
    if (!picture) {
        YM_LOG_WARN(kLog, "step picture %s cannot be read", file.c_str());
        HideAll();
        return false;
    }
    mStepUI = picture;
    mOwner->addChild(picture, kPictureZ);

    if (auto* text = dynamic_cast<engine::Label*>(picture->getChildByPath("//Label_Text"))) {
        mTalkText = text->getString();
        text->setVisible(false); // said by the NPC's bubble
    }
    if (auto* text = dynamic_cast<engine::Label*>(picture->getChildByPath("//Label_TextAlone"))) {
        mAloneText = text->getString();
        text->setVisible(false);
    }
    // Other words a step may choose (UseText) are the bubble's too, never the picture's.
    for (Node* child : picture->getChildren())
        if (child->getName().compare(0, 10, "Label_Text") == 0) child->setVisible(false);
    if (Node* point = picture->getChildByPath("//Point")) {
        mHasPicturePoint = true;
        mPicturePoint = mOwner->convertToNodeSpaceAR(point->convertToWorldSpaceAR(Vec2::ZERO));
    }
    // Its button can only find this overlay through us: a picture is read on its own.
    if (YmButtonMessage* next = FindButton(picture, kNextMessage, nullptr)) {
        if (next->getOwner() && next->getOwner()->getComponent("YmCollider")) {
            next->mTarget = mOwner;
            next->mMessage = kNextMessage;
            mNextButton = next->getOwner();
            mNextRest = mNextButton->getPosition();
        }
    }
    if (!mNextButton) YM_LOG_DEBUG(kLog, "step picture %s has no %s button", file.c_str(), kNextMessage);
    Layout();
    return true;
}

void TutorialUI::HideStepUI()
{
    DropPicture();
    mPointing = false;
    // Pointing is for a shown picture; the node may belong to a screen about to go.
    mPointTarget.reset();
    // Cleared with the target; left set, it would make the next picture use its "Label_TextAlone"
    // although nothing was asked for.
    mPointAsked = false;
    HideAll();
}

void TutorialUI::ShowCollider(bool on)
{
    if (mCollider) mCollider->mActive = on;
    // The mask is shown only while the collider is active, so it has to follow the change at once.
    // With no picture yet, the layout waits for ShowStepUI.
    if (mStepUI) Layout();
}

void TutorialUI::HideAll()
{
    if (mNPC) mNPC->setOpacity(0);
    SetOpacity(mFinger, 0);
    SetOpacity(mTalk, 0);
    SetOpacity(mMask, 0);
}

// The step object stays in mStep and its End is not called, so GetStepID keeps giving its number
// until the next ShowStep.
void TutorialUI::FinishStep()
{
    HideStepUI();
    ShowCollider(false);
    mStepUpdate = false;
}

void TutorialUI::PointAt(const std::string& path)
{
    mPointTarget.reset();
    // Stays true even when the node is not found, which is how GetTalkText knows to switch to the
    // text for a step that cannot point.
    mPointAsked = !path.empty();
    if (path.empty()) return;
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    Node* node = scene ? scene->findNode("//" + path) : nullptr;
    if (!node) YM_LOG_INFO(kLog, "step %d: nothing at %s to point at", GetStepID(), path.c_str());
    mPointTarget = node;
    if (mStepUI) Layout();
}

void TutorialUI::PointAtButton(const std::string& message)
{
    mPointTarget.reset();
    mPointAsked = true;
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    // The overlay's own node is skipped, so the picture's button cannot be taken for the scene's.
    // A null scene gives a null button.
    YmButtonMessage* button = FindButton(scene, message, mOwner);
    if (!button) YM_LOG_INFO(kLog, "step %d: no button sends %s", GetStepID(), message.c_str());
    mPointTarget = button ? button->getOwner() : nullptr;
    if (mStepUI) Layout();
}

bool TutorialUI::UseText(const std::string& name)
{
    auto* text = mStepUI ? dynamic_cast<engine::Label*>(mStepUI->getChildByPath("//" + name)) : nullptr;
    if (!text) return false;
    mTalkText = text->getString();
    Layout();
    return true;
}

// ---------------------------------------------------------------- layout

Rect TutorialUI::VisibleRect() const
{
    // Converts two opposite window corners into the overlay's space. Needs mOwner, which Layout
    // checks first.
    const Vec2 a = mOwner->convertToNodeSpaceAR(YmEngine::getWinPoint(0, 0));
    const Vec2 b = mOwner->convertToNodeSpaceAR(YmEngine::getWinPoint(1, 1));
    return Union(a, b);
}

// Works in world space until the visibility tests are done and only then converts to the overlay's
// space. On false, out is left untouched and must not be used.
bool TutorialUI::TargetRect(Rect& out) const
{
    Node* target = mPointTarget.get();
    if (!target || !mOwner) return false;
    Vec2 a, b;
    // A collider's rectangle is measured from the node's anchor, hence the AR conversion; the
    // content size is measured from its lower left corner, hence the plain one.
    if (auto* collider = dynamic_cast<YmCollider*>(target->getComponent("YmCollider"))) {
        const Rect& r = collider->mRect;
        a = target->convertToWorldSpaceAR(Vec2(r.getMinX(), r.getMinY()));
        b = target->convertToWorldSpaceAR(Vec2(r.getMaxX(), r.getMaxY()));
    } else {
        const engine::Size& s = target->getContentSize();
        a = target->convertToWorldSpace(Vec2::ZERO);
        b = target->convertToWorldSpace(Vec2(s.width, s.height));
    }
    Rect world = Union(a, b);
    // A node without a usable size, such as a bare group, gets an 80 by 80 square around its
    // anchor point.
    if (world.size.width < 1.f || world.size.height < 1.f) {
        const Vec2 c = target->convertToWorldSpaceAR(Vec2::ZERO);
        world = Rect(c.x - 40, c.y - 40, 80, 80);
    }
    const Vec2 centre(world.getMidX(), world.getMidY());
    const engine::Size win = YmEngine::getWinSize();
    // The centre decides: a target partly off the screen still counts as long as its middle is on
    // it.
    if (centre.x < 0 || centre.y < 0 || centre.x > win.width || centre.y > win.height) return false;
    if (IsCovered(centre)) return false;
    out = Union(mOwner->convertToNodeSpaceAR(world.origin),
                mOwner->convertToNodeSpaceAR(Vec2(world.getMaxX(), world.getMaxY())));
    // Padding goes on all four sides: an 80 by 40 target becomes a 100 by 60 hole, with its origin
    // moved by 10 both ways.
    out.origin.x -= kHolePadding;
    out.origin.y -= kHolePadding;
    out.size.width += 2 * kHolePadding;
    out.size.height += 2 * kHolePadding;
    return true;
}

bool TutorialUI::IsCovered(const Vec2& world) const
{
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    if (!scene) return false;
    for (YmCollider* c : scene->getColliders()) {
        Node* owner = c->getOwner();
        // The overlay's own colliders are passed over, since otherwise the one that blocks the
        // screen would count as covering each target.
        if (!owner || IsInside(owner, mOwner) || !c->CotainsPoint(world)) continue;
        // The first collider that contains the point decides, so the answer depends on the order
        // of the scene's list. It leaves the target uncovered when it sits on the target or on one
        // of its descendants.
        return !IsInside(owner, mPointTarget.get());
    }
    return false;
}

void TutorialUI::Layout()
{
    if (!mOwner || !mStepUI) return;
    Node* target = mPointTarget.get();
    // A node that has left the screen (its dialog closed, the scene changed) is no longer pointed at.
    if (target && !target->isRunning()) {
        mPointTarget.reset();
        target = nullptr;
    }
    Rect hole;
    mPointing = target && TargetRect(hole);
    const Rect* onto = mPointing ? &hole : nullptr;
    LayoutMask(onto);
    LayoutTalk(onto);
    SetNextButton(onto);
    if (mPointing) {
        const bool down = FingerPointsDown(hole);
        LayoutFinger(Vec2(hole.getMidX(), down ? hole.getMaxY() : hole.getMinY()), down);
    } else if (mHasPicturePoint) {
        LayoutFinger(mPicturePoint, false);
    } else {
        SetOpacity(mFinger, 0);
    }
}

void TutorialUI::SetNextButton(const Rect* onto)
{
    if (!mNextButton) return;
    auto* collider = dynamic_cast<YmCollider*>(mNextButton->getComponent("YmCollider"));
    Node* parent = mNextButton->getParent();
    // Takes a point in the overlay's space and goes through world space, because the button may
    // sit deeper in the picture under a parent with its own transform.
    auto place = [&](const Vec2& at) {
        mNextButton->setPosition(parent ? parent->convertToNodeSpace(mOwner->convertToWorldSpaceAR(at)) : at);
    };
    if (onto) {
        // The real button shows through the hole; the tap lands here and is passed on.
        place(Vec2(onto->getMidX(), onto->getMidY()));
        if (collider)
            collider->mRect =
                Rect(-onto->size.width / 2, -onto->size.height / 2, onto->size.width, onto->size.height);
        SetOpacity(mNextButton, 0);
        return;
    }
    if (FloatsByTheBubble() && mTalkShown) {
        // Beside the words it answers, on the side away from the NPC.
        const engine::Size s = mNextButton->getContentSize() * mNextButton->getScale();
        const float side = mTalkMirrored ? -1.f : 1.f;
        const float edge = mTalkMirrored ? mTalkBox.getMinX() : mTalkBox.getMaxX();
        place(Vec2(edge + side * (kButtonGap + s.width / 2), mTalkBox.getMidY()));
    } else {
        mNextButton->setPosition(mNextRest);
    }
    if (collider) {
        const engine::Size& s = mNextButton->getContentSize();
        // Undoes the hole-sized area set while pointing: the authored "rect" argument if there is
        // one, else the content size centred on the anchor.
        collider->mRect = collider->hasArg("rect") ? engine::RectFromString(collider->args("rect").asString())
                                                   : Rect(-s.width / 2, -s.height / 2, s.width, s.height);
    }
    SetOpacity(mNextButton, 255);
}

bool TutorialUI::FloatsByTheBubble() const
{
    // A button straight under the picture's root has no place of its own (a card's has).
    return mNextButton && mStepUI && mNextButton->getParent() == mStepUI.get();
}

void TutorialUI::LayoutMask(const Rect* hole)
{
    // Without an active collider touches reach the screen below, so it is not darkened either.
    const bool shown = mCollider && mCollider->mActive && !mMaskParts.empty();
    SetOpacity(mMask, shown ? 255 : 0);
    if (!shown) return;
    Rect v = VisibleRect();
    // A little past the edges, for screens wider than the design.
    v.origin.x -= 64;
    v.origin.y -= 64;
    v.size.width += 128;
    v.size.height += 128;
    Rect parts[kMaskParts];
    if (!hole) {
        parts[0] = v;
    } else {
        // The hole is clipped to the visible area, so a target at the screen's edge does not give
        // a band of negative size.
        const float x0 = std::max(hole->getMinX(), v.getMinX()), x1 = std::min(hole->getMaxX(), v.getMaxX());
        const float y0 = std::max(hole->getMinY(), v.getMinY()), y1 = std::min(hole->getMaxY(), v.getMaxY());
        // Below and above run the full width; left and right fill only the hole's height, so no
        // two bands overlap and darken twice. In a 100 by 100 area with a hole from (40, 30) to
        // (60, 50), the bands are y 0..30, y 50..100, x 0..40 and x 60..100.
        parts[0] = Rect(v.getMinX(), v.getMinY(), v.size.width, y0 - v.getMinY());
        parts[1] = Rect(v.getMinX(), y1, v.size.width, v.getMaxY() - y1);
        parts[2] = Rect(v.getMinX(), y0, x0 - v.getMinX(), y1 - y0);
        parts[3] = Rect(x1, y0, v.getMaxX() - x1, y1 - y0);
    }
    for (size_t i = 0; i < mMaskParts.size(); ++i) {
        engine::Sprite* part = mMaskParts[i];
        const Rect& r = parts[i];
        part->setVisible(r.size.width > 0 && r.size.height > 0);
        part->setPosition(r.origin);
        // The solid sprite is 1 by 1, so its scale is its size in units.
        part->setScaleX(std::max(r.size.width, 0.f));
        part->setScaleY(std::max(r.size.height, 0.f));
    }
}

const std::string& TutorialUI::GetTalkText() const
{
    // The alone text needs all three: a target was asked for, it cannot be pointed at now, and the
    // picture has such a text.
    return mPointAsked && !mPointing && !mAloneText.empty() ? mAloneText : mTalkText;
}

bool TutorialUI::FingerPointsDown(const Rect& hole) const
{
    // From below, as a hand comes to a screen, unless the target sits too low for the hand.
    return hole.getMinY() - VisibleRect().getMinY() < kFingerRoom;
}

Rect TutorialUI::FingerArea(const Rect& hole) const
{
    Node* hand = mFinger ? mFinger->getChildByName("Sprite_Finger") : nullptr;
    const engine::Size size = hand ? hand->getContentSize() * hand->getScale() : engine::Size(0, kFingerRoom);
    const float reach = size.height + kFingerBob;
    const float y = FingerPointsDown(hole) ? hole.getMaxY() : hole.getMinY() - reach;
    return Rect(hole.getMidX() - size.width / 2, y, size.width, reach);
}

void TutorialUI::LayoutTalk(const Rect* hole)
{
    const std::string& said = GetTalkText();
    mTalkShown = false;
    if (said.empty() || !mTalk) {
        SetOpacity(mTalk, 0);
        if (mNPC) mNPC->setOpacity(0);
        return;
    }
    if (mTalkLabel && mTalkLabel->getString() != said) mTalkLabel->setString(said);
    mTalkShown = true;
    const engine::Size text = mTalkLabel ? mTalkLabel->getContentSize() : engine::Size();
    const engine::Size bubble(std::max(kBubbleMinWidth, text.width + 2 * kBubblePadX),
                              std::max(kBubbleMinHeight, text.height + 2 * kBubblePadY));
    if (auto* sliced = dynamic_cast<engine::Scale9Sprite*>(mTalkBubble)) sliced->setPreferredSize(bubble);
    const engine::Size npc = mNPC ? mNPC->getContentSize() * mNPC->getScale() : engine::Size(kNPCWidth, 0);
    const Rect v = VisibleRect();
    // The picture's own button goes beside the bubble when the step cannot point.
    const bool withButton = !hole && FloatsByTheBubble();
    const float buttonW =
        withButton ? mNextButton->getContentSize().width * mNextButton->getScale() + kButtonGap : 0.f;
    const float blockW = npc.width + bubble.width + buttonW;
    const float blockH = std::max(npc.height, bubble.height);
    // What the NPC and its bubble keep clear of, and how much covering it costs: the pointed
    // button and the step's card above all, then the hand pointing at the button.
    struct Keep {
        Rect area;
        float weight;
    };
    std::vector<Keep> keepClear;
    if (hole) {
        keepClear.push_back({*hole, 10.f});
        keepClear.push_back({FingerArea(*hole), 1.f});
    }
    if (Node* card = mStepUI ? mStepUI->getChildByPath("//Sprite_Card") : nullptr) {
        const engine::Size cs = card->getContentSize();
        keepClear.push_back(
            {Union(mOwner->convertToNodeSpaceAR(card->convertToWorldSpace(Vec2::ZERO)),
                   mOwner->convertToNodeSpaceAR(card->convertToWorldSpace(Vec2(cs.width, cs.height)))),
             10.f});
    }
    // Candidate corners for the NPC and its bubble: low left, low right, high left and right (below
    // the screen's top bar, or over it on a screen too short for that); the first that covers
    // nothing, else the one that covers least.
    const float highY = v.getMaxY() - kTalkMargin - blockH - 70.f;
    const float topY = v.getMaxY() - kTalkMargin - blockH;
    struct Place {
        float x, y;
        bool mirrored;
    } places[] = {
        {v.getMinX() + kTalkMargin, v.getMinY() + kTalkMargin, false},
        {v.getMaxX() - kTalkMargin - blockW, v.getMinY() + kTalkMargin, true},
        {v.getMinX() + kTalkMargin, highY, false},
        {v.getMaxX() - kTalkMargin - blockW, highY, true},
        {v.getMinX() + kTalkMargin, topY, false},
        {v.getMaxX() - kTalkMargin - blockW, topY, true},
    };
    const Place* chosen = &places[0];
    float least = -1.f;
    for (const Place& p : places) {
        const Rect block(p.x, p.y, blockW, blockH);
        float cost = 0.f;
        for (const Keep& k : keepClear)
            cost += k.weight * SharedArea(block, k.area);
        if (least < 0.f || cost < least) {
            least = cost;
            chosen = &p;
        }
        if (cost == 0.f) break;
    }
    const float npcX = chosen->mirrored ? chosen->x + blockW - npc.width / 2 : chosen->x + npc.width / 2;
    const float bubbleX =
        chosen->mirrored ? npcX - npc.width / 2 - bubble.width / 2 : chosen->x + npc.width + bubble.width / 2;
    if (mNPC) {
        mNPC->setPosition(npcX, chosen->y + npc.height / 2);
        mNPC->setFlippedX(chosen->mirrored);
        mNPC->setOpacity(255);
    }
    const float bubbleY = chosen->y + blockH - bubble.height / 2 - 6.f;
    mTalk->setPosition(bubbleX, bubbleY);
    mTalkMirrored = chosen->mirrored;
    mTalkBox = Rect(bubbleX - bubble.width / 2, bubbleY - bubble.height / 2, bubble.width, bubble.height);
    if (mTalkTail) {
        // The tail points at the NPC's mouth, on whichever side the NPC stands.
        const float side = chosen->mirrored ? 1.f : -1.f;
        mTalkTail->setScaleX(-side);
        mTalkTail->setPosition(side * (bubble.width / 2 + kTailReach), -bubble.height / 2 + kTailLift);
    }
    SetOpacity(mTalk, 255);
}

void TutorialUI::LayoutFinger(const Vec2& at, bool pointDown)
{
    if (!mFinger) return;
    // Runs from 0 to 10, never negative, so the finger only moves away from the target's edge and
    // does not cross it.
    const float bob = kFingerBob * 0.5f * (1.f + std::sin(mClock * kFingerHz * 2.f * 3.14159265f));
    mFinger->setRotation(pointDown ? 180.f : 0.f);
    mFinger->setPosition(at.x, pointDown ? at.y + bob : at.y - bob);
    SetOpacity(mFinger, 255);
}
