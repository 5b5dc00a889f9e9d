#pragma once
// Captures the log for one test: every line from construction to destruction
// goes into a list instead of stderr, at the level asked for (held as the
// override, so a settings file read meanwhile cannot lower it). Afterwards the
// platform's output and the previous override come back.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace kftest {

class LogCapture {
public:
    struct Line {
        engine::log::Level level;
        std::string tag, message;
    };

    explicit LogCapture(engine::log::Level level = engine::log::Level::Debug)
        : mHadOverride(engine::log::hasLevelOverride()), mPrevious(engine::log::level())
    {
        engine::log::setLevelOverride(level);
        engine::log::setSink([this](engine::log::Level l, const char* tag, const std::string& message) {
            mLines.push_back({l, tag, message});
        });
    }
    ~LogCapture()
    {
        engine::log::setSink(nullptr);
        if (mHadOverride)
            engine::log::setLevelOverride(mPrevious);
        else
            engine::log::clearLevelOverride();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return mLines; }
    void Clear() { mLines.clear(); }

    /// Lines whose message holds every one of the pieces.
    std::vector<Line> Matching(const std::vector<std::string>& pieces) const
    {
        std::vector<Line> out;
        for (const Line& line : mLines) {
            bool all = true;
            for (const std::string& p : pieces)
                all = all && line.message.find(p) != std::string::npos;
            if (all) out.push_back(line);
        }
        return out;
    }
    /// Every line as "[level] tag: message", for failure messages.
    std::string Text() const
    {
        std::string text;
        for (const Line& line : mLines)
            text += std::string("[") + engine::log::levelName(line.level) + "] " + line.tag + ": " +
                    line.message + "\n";
        return text;
    }

private:
    bool mHadOverride;
    engine::log::Level mPrevious;
    std::vector<Line> mLines;
};

} // namespace kftest
