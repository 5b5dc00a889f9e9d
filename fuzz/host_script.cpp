// The host's --script file as any bytes: the reader either refuses it with a
// message naming a line, or gives events in order that the player then
// delivers through a view, with a locator that finds some names and not others.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScriptedInput.h"
#include "engine/app/Director.h"
#include "engine/platform/View.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<host::ScriptEvent> events;
    std::string error;
    if (!host::parseScript(std::string(reinterpret_cast<const char*>(data), size), events, error)) {
        if (error.compare(0, 5, "line ") != 0) std::abort();
        return 0;
    }
    for (size_t i = 1; i < events.size(); ++i) {
        const auto& a = events[i - 1];
        const auto& b = events[i];
        if (a.segment > b.segment || (a.segment == b.segment && a.frame > b.frame)) std::abort();
    }
    static engine::View* view = [] {
        engine::View* v = engine::View::create();
        v->retain();
        v->setFrameSize(1136, 640);
        v->setDesignResolutionSize(1024, 576, engine::ResolutionPolicy::SHOW_ALL);
        engine::Director::getInstance()->setView(v);
        return v;
    }();
    host::ScriptPlayer player(events);
    // Names of an even length are on screen; the others never come.
    auto locate = [](const std::string& name, engine::Vec2& centre) {
        if (name.size() % 2) return false;
        centre = engine::Vec2(static_cast<float>(name.size()), 10.f);
        return true;
    };
    for (int frame = 0; frame < 2000 && !player.done(); ++frame)
        player.deliver(frame, *view, locate);
    return 0;
}
