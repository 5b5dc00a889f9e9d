#include "framework/YmButtonMessage.h"

#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "framework/YmUtils.h"

void YmButtonMessage::Start()
{
    if (hasArg("target")) {
        std::string target = args("target").asString();
        mTarget = findChildNode(target);
        if (!mTarget) mTarget = findParentNode(target);
    }
    if (hasArg("message")) mMessage = args("message").asString();
    mTrigger = hasArg("trigger") ? args("trigger").asString() : std::string("OnClick");
}

void YmButtonMessage::SendButtonMessages()
{
    // The button and its node are held across both sends: the first handler
    // may switch screens or close the dialog holding this button, and the
    // second still passes the node. The target is only compared, never used.
    engine::RefPtr<YmButtonMessage> keep(this);
    engine::Node* target = mTarget;
    engine::RefPtr<engine::Node> owner(mOwner);
    std::string message = mMessage;
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene())
        scene->sendMessageToNode(target, message, owner.get());
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene())
        scene->sendMessageToNode(target, "YmButtonMessage", message.c_str(), owner.get());
}

void YmButtonMessage::OnClick()
{
    if (!mTarget || mTrigger != "OnClick") return;
    SendButtonMessages();
    YmUtils::PlaySound(kClickSound);
}

void YmButtonMessage::OnPress()
{
    if (!mTarget || mTrigger != "OnPress") return;
    SendButtonMessages();
}
