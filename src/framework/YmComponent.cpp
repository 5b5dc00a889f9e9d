/*
 * Gives components their life cycle, arguments, node lookup and messages. Entering the stage
 * schedules the owner's updates, and the first update runs Start before Update. Handlers are
 * registered by name in two lists, binders for messages with variable arguments and answers for
 * buttons; ListenMessage puts the component on the current scene's listener list, and onRemove
 * takes it off.
 */
#include "framework/YmComponent.h"

#include "framework/YmEngine.h"
#include "framework/YmScene.h"

using engine::Node;
using engine::Value;

YmComponent::~YmComponent() = default;

void YmComponent::onAdd()
{
    // A component that is added again runs Start again on its next update.
    mStarted = false;
}

void YmComponent::onRemove()
{
    UnListenMessage();
}

void YmComponent::update(float dt)
{
    if (!mStarted) {
        // Set before the call, so an update reached from within Start does not start the component
        // twice. Start still sees the previous mDeltaTime.
        mStarted = true;
        Start();
    }
    mDeltaTime = dt;
    Update(dt);
}

void YmComponent::onOwnerEnter()
{
    if (!mOwner) return;
    mOwner->scheduleUpdate(); // once per owner: the scheduler keeps an existing entry
    OnOwnerEnter();
}

void YmComponent::onOwnerExit()
{
    if (mOwner) OnOwnerExit();
}

Value YmComponent::args(const std::string& key) const
{
    auto it = mArgs.find(key);
    // A missing key gives an empty Value, the same as a stored empty one; hasArg tells them apart.
    return it == mArgs.end() ? Value() : it->second;
}

Node* YmComponent::findChildNode(const std::string& path) const
{
    if (!mOwner) return nullptr;
    // The owner itself is tried first, so a component can name its own node as well as one below
    // it.
    if (mOwner->getName() == path) return mOwner;
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    if (!scene) return mOwner->getChildByPath("//" + path);
    return scene->findNode("//" + path, mOwner);
}

Node* YmComponent::findParentNode(const std::string& path) const
{
    // The file's top node itself counts too: it usually carries the screen's
    // manager, the common target of the file's buttons.
    if (mRootNode && mRootNode->getName() == path) return mRootNode;
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    if (!scene) return mRootNode ? mRootNode->getChildByPath("//" + path) : nullptr;
    return scene->findNode("//" + path, mRootNode);
}

void YmComponent::AddChild(Node* node)
{
    if (mOwner && node) mOwner->addChild(node);
}

float YmComponent::posX() const
{
    return mOwner ? mOwner->getPositionX() : 0.f;
}
float YmComponent::posY() const
{
    return mOwner ? mOwner->getPositionY() : 0.f;
}
engine::Vec2 YmComponent::pos() const
{
    return mOwner ? mOwner->getPosition() : engine::Vec2();
}

void YmComponent::BindMessage(const std::string& name, YmMsgHandler handler)
{
    // The first binding of a name wins and later ones are dropped, so binding again when Start
    // runs a second time does not make a message arrive twice.
    if (HasBinder(name)) return;
    mBinders.emplace_back(handler, name, this);
}

bool YmComponent::HasBinder(const std::string& name) const
{
    for (const auto& b : mBinders)
        if (b.mName == name) return true;
    return false;
}

void YmComponent::AnswerButton(const std::string& name, ButtonAnswer answer)
{
    // As with binders, the first answer for a name stays. The two lists are checked separately, so
    // one name may stand in both.
    for (const auto& a : mButtonAnswers)
        if (a.first == name) return;
    mButtonAnswers.emplace_back(name, std::move(answer));
}

bool YmComponent::AnswerButtonMessage(const char* name, engine::Node* button) const
{
    // Comparing a std::string with a null pointer is undefined, so null is refused before the
    // loop.
    if (!name) return false;
    for (const auto& a : mButtonAnswers)
        if (a.first == name) {
            // A copy: the answer may close the dialog that holds this component.
            ButtonAnswer answer = a.second;
            answer(button);
            // Returns straight away without touching the list again, since the answer may have
            // destroyed this component.
            return true;
        }
    return false;
}

std::vector<std::string> YmComponent::GetButtonMessages() const
{
    std::vector<std::string> names;
    // "YmButtonMessage" is the general message sent after every button's own one, not the name of
    // a button, so it is left out.
    for (const auto& b : mBinders)
        if (b.mName != "YmButtonMessage") names.push_back(b.mName);
    for (const auto& a : mButtonAnswers)
        names.push_back(a.first);
    // The star stands for a component that accepts any button name.
    if (mAnswersAnyButton) names.push_back("*");
    return names;
}

void YmComponent::ListenMessage()
{
    // Does nothing while there is no current scene, so a call made that early has to be repeated
    // later.
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene()) scene->addListenComponent(this);
}

void YmComponent::UnListenMessage()
{
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene()) scene->removeListenComponent(this);
}

// name is a plain pointer because va_start may not be given a reference parameter;
// SendMessageValist can take a string reference since it receives a list already started.
void YmComponent::SendMessageVa(const char* name, ...)
{
    va_list args;
    va_start(args, name);
    SendMessageValist(name, args);
    va_end(args);
}

void YmComponent::SendMessageValist(const std::string& name, va_list args)
{
    // Re-read the count each step: a handler may bind more.
    for (size_t i = 0; i < mBinders.size(); ++i) {
        if (mBinders[i].mName != name) continue;
        MessageBinder binder = mBinders[i]; // the vector may grow under the call
        va_list copy;
        // Reading arguments uses up a va_list, so each handler gets its own copy and args stays at
        // the first argument for the next one.
        va_copy(copy, args);
        (binder.mTarget->*binder.mHandler)(copy);
        va_end(copy);
    }
}
