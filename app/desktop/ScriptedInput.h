#pragma once
// Timed input read from a small text file, so tests, bug reports and replays
// drive the real game. One event a line, coordinates in design units (y up):
//   FRAME down X Y [ID]    FRAME move X Y [ID]    FRAME up X Y [ID]
//   FRAME tap X Y [ID]     (down at FRAME, up at FRAME+1)
//   FRAME key back|escape|enter|space
// '#' starts a comment. An event at frame N is delivered just before frame N runs.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "engine/platform/View.h"

namespace host {

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Key };
    int frame = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;
    long id = 1;
    engine::KeyCode key = engine::KeyCode::KEY_NONE;
};

/// False with a message naming the first bad line.
inline bool parseScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameText, verb;
        if (!(words >> frameText)) continue; // blank
        char* end = nullptr;
        long frame = std::strtol(frameText.c_str(), &end, 10);
        if (*end || frame < 0 || frame > 100000000 || !(words >> verb)) {
            error = "line " + std::to_string(lineNo) + ": expected FRAME VERB ...";
            return false;
        }
        ScriptEvent ev;
        ev.frame = int(frame);
        if (verb == "key") {
            std::string name;
            words >> name;
            ev.kind = ScriptEvent::Kind::Key;
            if (name == "back")
                ev.key = engine::KeyCode::KEY_BACK;
            else if (name == "escape")
                ev.key = engine::KeyCode::KEY_ESCAPE;
            else if (name == "enter")
                ev.key = engine::KeyCode::KEY_ENTER;
            else if (name == "space")
                ev.key = engine::KeyCode::KEY_SPACE;
            else {
                error = "line " + std::to_string(lineNo) + ": unknown key '" + name + "'";
                return false;
            }
            out.push_back(ev);
            continue;
        }
        if (!(words >> ev.x >> ev.y)) {
            error = "line " + std::to_string(lineNo) + ": expected X Y";
            return false;
        }
        long id;
        if (words >> id) ev.id = id;
        if (verb == "down")
            ev.kind = ScriptEvent::Kind::Down;
        else if (verb == "move")
            ev.kind = ScriptEvent::Kind::Move;
        else if (verb == "up")
            ev.kind = ScriptEvent::Kind::Up;
        else if (verb == "tap") {
            ev.kind = ScriptEvent::Kind::Down;
            out.push_back(ev);
            ev.kind = ScriptEvent::Kind::Up;
            ev.frame += 1;
        } else {
            error = "line " + std::to_string(lineNo) + ": unknown verb '" + verb + "'";
            return false;
        }
        out.push_back(ev);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

/// Delivers events in frame order through the view's pixel entry points, as a
/// real finger would, so the design-to-pixel mapping is exercised too.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : mEvents(std::move(events)) {}

    /// Delivers every event whose frame is <= frame that has not been delivered yet.
    void deliver(int frame, engine::View& view)
    {
        while (mNext < mEvents.size() && mEvents[mNext].frame <= frame) {
            const ScriptEvent& ev = mEvents[mNext++];
            if (ev.kind == ScriptEvent::Kind::Key) {
                view.handleKey(ev.key, true);
                view.handleKey(ev.key, false);
                continue;
            }
            engine::Vec2 px = view.designToPixel(engine::Vec2(ev.x, ev.y));
            intptr_t ids[1] = {intptr_t(ev.id)};
            float xs[1] = {px.x}, ys[1] = {px.y};
            switch (ev.kind) {
            case ScriptEvent::Kind::Down:
                view.handleTouchesBegin(1, ids, xs, ys);
                break;
            case ScriptEvent::Kind::Move:
                view.handleTouchesMove(1, ids, xs, ys);
                break;
            case ScriptEvent::Kind::Up:
                view.handleTouchesEnd(1, ids, xs, ys);
                break;
            default:
                break;
            }
        }
    }
    bool done() const { return mNext >= mEvents.size(); }

private:
    std::vector<ScriptEvent> mEvents;
    size_t mNext = 0;
};

} // namespace host
