#include "framework/YmButtonMessage.h"

#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "framework/YmUtils.h"

void YmButtonMessage::Start()
{
    if (hasArg("target")) {
        std::string target = args("target").asString();
        mTarget = findChildNode(target);
        if (!mTarget)
            mTarget = findParentNode(target);
    }
    if (hasArg("message"))
        mMessage = args("message").asString();
    mTrigger = hasArg("trigger") ? args("trigger").asString() : std::string("OnClick");
}

void YmButtonMessage::SendButtonMessages()
{
    // Copies: a handler may switch screens or tear this button down.
    engine::RefPtr<YmButtonMessage> keep(this);
    engine::Node* target = mTarget;
    engine::Node* owner = mOwner;
    std::string message = mMessage;
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene())
        scene->sendMessageToNode(target, message, owner);
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene())
        scene->sendMessageToNode(target, "YmButtonMessage", message.c_str(), owner);
}

void YmButtonMessage::OnClick()
{
    if (!mTarget || mTrigger != "OnClick")
        return;
    SendButtonMessages();
    YmUtils::PlaySound(kClickSound);
}

void YmButtonMessage::OnPress()
{
    if (!mTarget || mTrigger != "OnPress")
        return;
    SendButtonMessages();
}
