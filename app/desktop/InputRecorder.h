#pragma once
// --record FILE: what the player did, written as a --script file (ScriptedInput.h)
// with the seed and the frame size, so that the session replays headless to the
// same end: a bug report a tester can attach. Every touch and key the host feeds
// the view is written at the frame it is delivered before (touches at the design
// point the game got, to the last bit of the float), whoever made it: a finger,
// the mouse, a script or a --player.
#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>

#include "engine/input/Event.h"
#include "engine/platform/View.h"

namespace host {

class InputRecorder {
public:
    ~InputRecorder() { close(); }

    /// Starts the file and watches view; false (nothing watched) when the file cannot be written.
    /// options: what else the replay must be given (the run's --level).
    bool open(const std::string& path, uint32_t seed, engine::View& view, const std::string& options = "")
    {
        mFile = std::fopen(path.c_str(), "w");
        if (!mFile) return false;
        const engine::Size frame = view.getFrameSize();
        std::fprintf(
            mFile,
            "# kestrafin: a recording of play. Replay it on a copy of the save folder it began with:\n"
            "#   kestrafin --headless --res DIR --save-dir COPY%s --script %s\n"
            "seed %" PRIu32 "\nsize %dx%d\n",
            options.c_str(), path.c_str(), seed, int(frame.width), int(frame.height));
        engine::View::InputObserver observer;
        observer.onTouch = [this](engine::EventTouch::EventCode code, intptr_t id, const engine::Vec2& at) {
            touch(code, id, at);
        };
        observer.onKey = [this](engine::KeyCode key, bool pressed) { this->key(key, pressed); };
        view.setInputObserver(std::move(observer));
        mView = &view;
        return true;
    }

    /// The logic step the next input is delivered before (1-based, as in a script).
    void setFrame(int frame) { mFrame = frame; }

    /// Stops watching and finishes the file; false when it could not be written whole.
    bool close()
    {
        if (mView) mView->setInputObserver({});
        mView = nullptr;
        if (!mFile) return true;
        const bool ok = std::ferror(mFile) == 0;
        const bool closed = std::fclose(mFile) == 0;
        mFile = nullptr;
        return ok && closed;
    }

private:
    void touch(engine::EventTouch::EventCode code, intptr_t hostId, const engine::Vec2& at)
    {
        const char* verb = code == engine::EventTouch::EventCode::BEGAN   ? "down"
                           : code == engine::EventTouch::EventCode::MOVED ? "move"
                                                                          : "up"; // ended or cancelled
        // %.9g keeps every bit of a float, so the replay's finger lands where this one did.
        std::fprintf(mFile, "%d %s %.9g %.9g %ld\n", mFrame, verb, double(at.x), double(at.y),
                     scriptId(hostId));
        std::fflush(mFile); // a session that crashes still leaves what led there
    }

    void key(engine::KeyCode key, bool pressed)
    {
        // A script's key is a press and its release at once; the game acts on the release.
        if (pressed) return;
        const char* name = key == engine::KeyCode::KEY_BACK     ? "back"
                           : key == engine::KeyCode::KEY_ESCAPE ? "escape"
                           : key == engine::KeyCode::KEY_ENTER  ? "enter"
                           : key == engine::KeyCode::KEY_SPACE  ? "space"
                           : key == engine::KeyCode::KEY_M      ? "m"
                                                                : nullptr;
        if (!name) return;
        std::fprintf(mFile, "%d key %s\n", mFrame, name);
        std::fflush(mFile);
    }

    /// Script ids are ints; a host's finger ids may be wider, so those get small ids of their own.
    long scriptId(intptr_t hostId)
    {
        if (hostId >= 0 && hostId <= 1000000) return long(hostId);
        auto it = mWideIds.find(hostId);
        if (it == mWideIds.end()) it = mWideIds.emplace(hostId, 1000001 + long(mWideIds.size())).first;
        return it->second;
    }

    std::FILE* mFile = nullptr;
    engine::View* mView = nullptr;
    int mFrame = 1;
    std::map<intptr_t, long> mWideIds;
};

} // namespace host
