/*
 * Every hook appends a tagged line to one shared log, so a test can compare the order of calls
 * across several components. Handlers are bound in init, but listening starts only when the owner
 * enters and stops when it exits.
 */
#pragma once
// A test component that records its lifecycle and the messages it receives.
#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include "framework/YmComponent.h"

namespace fwtest {

// The list lives as long as the process and nothing here empties it, so a test has to clear it
// before counting entries.
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class Probe : public YmComponent {
public:
    static Probe* create(const std::string& tag, const std::string& className = "Probe")
    {
        // The tag is set before init. The object is autoreleased, so something must retain it to
        // keep it.
        auto* p = new Probe();
        p->mTag = tag;
        p->init();
        p->autorelease();
        p->setName(className);
        return p;
    }
    bool init() override
    {
        BindMessage("Ping", &Probe::OnPing);
        BindMessage("YmButtonMessage", &Probe::OnButton);
        return true;
    }
    void Start() override { Log().push_back(mTag + ":Start"); }
    void Update(float dt) override
    {
        ++mUpdates;
        // Only the first update is logged, which keeps the log independent of the number of
        // frames; mUpdates holds the full count.
        if (mUpdates == 1) Log().push_back(mTag + ":Update");
    }
    void OnOwnerEnter() override
    {
        Log().push_back(mTag + ":Enter");
        if (mListenOnEnter) ListenMessage();
    }
    void OnOwnerExit() override
    {
        Log().push_back(mTag + ":Exit");
        UnListenMessage();
    }
    void OnPing(va_list args)
    {
        // Arguments must be read in the order and with the types the sender passed: an int, then a
        // C string.
        int n = va_arg(args, int);
        const char* text = va_arg(args, const char*);
        Log().push_back(mTag + ":Ping" + std::to_string(n) + text);
        if (mOnPing) mOnPing();
    }
    void OnButton(va_list args)
    {
        const char* message = va_arg(args, const char*);
        engine::Node* node = va_arg(args, engine::Node*);
        Log().push_back(mTag + ":Button:" + message + "@" + (node ? node->getName() : "null"));
    }

    std::string mTag;
    int mUpdates = 0;
    bool mListenOnEnter = true;
    std::function<void()> mOnPing;

protected:
    Probe() = default;
};

} // namespace fwtest
