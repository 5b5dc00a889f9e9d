#pragma once
// Timed input read from a small text file, so tests, bug reports and replays
// drive the real game. One event a line, coordinates in design units (y up):
//   FRAME down X Y [ID]    FRAME move X Y [ID]    FRAME up X Y [ID]
//   FRAME tap X Y [ID]     (down at FRAME, up at FRAME+1)
//   FRAME key back|escape|enter|space|m
//   wait NAME              (the lines after it wait until a node named NAME is on screen)
//   seed N                 (the random seed, unless --seed is given; a recording starts with it)
//   size WxH               (the frame size in pixels, unless --size is given)
//   FRAME tap @NAME [ID]   (and down, move, up: at the centre of the node named NAME, once it is on screen)
// '#' starts a comment. An event at frame N is delivered just before frame N runs. After a
// "wait" line, FRAME counts from the frame at which the node was first seen, so a script can
// follow screens and dialogs whose arrival it cannot know ahead (the end of a battle).
// X and Y are finite numbers a float holds; ID is a whole number in int range
// (default 1); anything else on a line is an error naming the line.
#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "engine/platform/View.h"

namespace host {

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Key, Wait };
    int frame = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;
    long id = 1;
    engine::KeyCode key = engine::KeyCode::KEY_NONE;
    int segment = 0;  ///< how many "wait" lines come before it
    std::string name; ///< Wait: the node waited for; a touch with a name: the node touched
};

/// What a script's "seed" and "size" lines ask of the run.
struct ScriptSettings {
    bool hasSeed = false;
    uint32_t seed = 0;
    int width = 0, height = 0; ///< 0: not given
};

namespace script_detail {

/// The whole word as an integer in [lo, hi]; false for garbage, a bare sign,
/// trailing characters or a value out of range (nothing is clamped or wrapped).
template <typename Int>
inline bool wholeInteger(const std::string& word, long long lo, long long hi, Int& out)
{
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    // long long: a seed reaches 4294967295, beyond a 32-bit long (wasm32, 32-bit ARM).
    long long v = std::strtoll(word.c_str(), &end, 10);
    if (end == word.c_str() || *end || errno == ERANGE || v < lo || v > hi) return false;
    out = Int(v);
    return true;
}

/// The whole word as a finite number a float holds; false for garbage, trailing
/// characters, nan, inf and magnitudes beyond float.
inline bool wholeCoordinate(const std::string& word, float& out)
{
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return false;
    out = static_cast<float>(v);
    return true;
}

} // namespace script_detail

/// False with a message naming the first bad line. Frames, coordinates and ids
/// that cannot be held as they are written (garbage, nan, inf, out of range)
/// are refused rather than turned into other values.
inline bool parseScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error,
                        ScriptSettings* settings = nullptr)
{
    ScriptSettings ignored;
    ScriptSettings& asked = settings ? *settings : ignored;
    constexpr long kMaxFrame = 100000000;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int segment = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string w; wordStream >> w;)
            words.push_back(w);
        if (words.empty()) continue; // blank
        if (words[0] == "seed") {
            long long seed = 0;
            if (words.size() != 2 || !script_detail::wholeInteger(words[1], 0, 4294967295LL, seed)) {
                error = where + "expected seed N with N a whole number 0..4294967295";
                return false;
            }
            asked.hasSeed = true;
            asked.seed = uint32_t(seed);
            continue;
        }
        if (words[0] == "size") {
            const size_t x = words.size() == 2 ? words[1].find('x') : std::string::npos;
            long w = 0, h = 0;
            if (x == std::string::npos || !script_detail::wholeInteger(words[1].substr(0, x), 1, 16384, w) ||
                !script_detail::wholeInteger(words[1].substr(x + 1), 1, 16384, h)) {
                error = where + "expected size WxH in pixels (1..16384 each)";
                return false;
            }
            asked.width = int(w);
            asked.height = int(h);
            continue;
        }
        if (words[0] == "wait") {
            if (words.size() != 2) {
                error = where + "expected wait NAME";
                return false;
            }
            ScriptEvent ev;
            ev.kind = ScriptEvent::Kind::Wait;
            ev.segment = ++segment;
            ev.frame = -1; // first in its segment
            ev.name = words[1];
            out.push_back(ev);
            continue;
        }
        long frame = 0;
        if (!script_detail::wholeInteger(words[0], 0, kMaxFrame, frame) || words.size() < 2) {
            error =
                where + "expected FRAME VERB ... with FRAME a whole number 0.." + std::to_string(kMaxFrame);
            return false;
        }
        const std::string& verb = words[1];
        ScriptEvent ev;
        ev.frame = int(frame);
        ev.segment = segment;
        if (verb == "key") {
            const std::string name = words.size() > 2 ? words[2] : "";
            ev.kind = ScriptEvent::Kind::Key;
            if (name == "back")
                ev.key = engine::KeyCode::KEY_BACK;
            else if (name == "escape")
                ev.key = engine::KeyCode::KEY_ESCAPE;
            else if (name == "enter")
                ev.key = engine::KeyCode::KEY_ENTER;
            else if (name == "space")
                ev.key = engine::KeyCode::KEY_SPACE;
            else if (name == "m")
                ev.key = engine::KeyCode::KEY_M;
            else {
                error = where + "unknown key '" + name + "'";
                return false;
            }
            if (words.size() > 3) {
                error = where + "unexpected '" + words[3] + "' after the key";
                return false;
            }
            out.push_back(ev);
            continue;
        }
        if (verb != "down" && verb != "move" && verb != "up" && verb != "tap") {
            error = where + "unknown verb '" + verb + "'";
            return false;
        }
        // "@NAME" in place of X Y: the node's centre, looked up when the event is due.
        const bool named = words.size() > 2 && words[2].size() > 1 && words[2][0] == '@';
        const size_t idWord = named ? 3 : 4;
        if (named) {
            ev.name = words[2].substr(1);
        } else {
            if (words.size() < 4) {
                error = where + "expected X Y or @NAME";
                return false;
            }
            if (!script_detail::wholeCoordinate(words[2], ev.x)) {
                error = where + "X '" + words[2] + "' is not a finite number";
                return false;
            }
            if (!script_detail::wholeCoordinate(words[3], ev.y)) {
                error = where + "Y '" + words[3] + "' is not a finite number";
                return false;
            }
        }
        if (words.size() > idWord && !script_detail::wholeInteger(words[idWord], INT_MIN, INT_MAX, ev.id)) {
            error = where + "ID '" + words[idWord] + "' is not a whole number in int range";
            return false;
        }
        if (words.size() > idWord + 1) {
            error = where + "unexpected '" + words[idWord + 1] + "' after the ID";
            return false;
        }
        if (verb == "down")
            ev.kind = ScriptEvent::Kind::Down;
        else if (verb == "move")
            ev.kind = ScriptEvent::Kind::Move;
        else if (verb == "up")
            ev.kind = ScriptEvent::Kind::Up;
        else { // tap
            ev.kind = ScriptEvent::Kind::Down;
            out.push_back(ev);
            ev.kind = ScriptEvent::Kind::Up;
            ev.frame += 1;
        }
        out.push_back(ev);
    }
    std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
        return a.segment != b.segment ? a.segment < b.segment : a.frame < b.frame;
    });
    return true;
}

/// Delivers events in frame order through the view's pixel mapping and back, as a
/// real finger would, so the design-to-pixel mapping is exercised too.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : mEvents(std::move(events)) {}

    /// Answers whether a node of that name is on screen now and, when it is, where its centre is
    /// (design units).
    using Locate = std::function<bool(const std::string& name, engine::Vec2& centre)>;

    /// Delivers every event whose frame is <= frame that has not been delivered yet. A wait holds
    /// the events after it until locate finds its node (never, without locate); their frames then
    /// count from this frame. A touch aimed at a node is held, like a wait, until the node is on
    /// screen; the lift of a touch goes where its press went.
    void deliver(int frame, engine::View& view, const Locate& locate = nullptr)
    {
        while (mNext < mEvents.size()) {
            const ScriptEvent& ev = mEvents[mNext];
            engine::Vec2 at(ev.x, ev.y);
            if (ev.kind == ScriptEvent::Kind::Wait) {
                if (!locate || !locate(ev.name, at)) return;
                mBase = frame;
                ++mNext;
                continue;
            }
            if (mBase + ev.frame > frame) return;
            if (!ev.name.empty()) {
                auto pressed = mPressedAt.find(ev.id);
                if (ev.kind == ScriptEvent::Kind::Up && pressed != mPressedAt.end())
                    at = pressed->second;
                else if (!locate || !locate(ev.name, at))
                    return;
            }
            ++mNext;
            if (ev.kind == ScriptEvent::Kind::Key) {
                view.handleKey(ev.key, true);
                view.handleKey(ev.key, false);
                continue;
            }
            if (ev.kind == ScriptEvent::Kind::Down) mPressedAt[ev.id] = at;
            if (ev.kind == ScriptEvent::Kind::Up) mPressedAt.erase(ev.id);
            view.injectTouch(ev.kind == ScriptEvent::Kind::Down   ? engine::EventTouch::EventCode::BEGAN
                             : ev.kind == ScriptEvent::Kind::Move ? engine::EventTouch::EventCode::MOVED
                                                                  : engine::EventTouch::EventCode::ENDED,
                             intptr_t(ev.id), view.throughPixels(at));
        }
    }
    bool done() const { return mNext >= mEvents.size(); }

private:
    std::vector<ScriptEvent> mEvents;
    size_t mNext = 0;
    int mBase = 0;                           ///< the frame the last wait ended on; 0 before any
    std::map<long, engine::Vec2> mPressedAt; ///< where each finger that is down went down
};

} // namespace host
