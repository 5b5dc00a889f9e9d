#pragma once
// What runs around every logic step of either host: the scripted input, the
// autoplayer, the run report, and the end of a run started on one level.
#include <memory>
#include <string>

namespace engine {
class View;
}

namespace host {

class AutoPlayer;
class RunReport;
class ScriptPlayer;

class FrameDriver {
public:
    FrameDriver();
    ~FrameDriver();

    ScriptPlayer* script = nullptr; ///< not owned
    std::unique_ptr<AutoPlayer> autoplayer;
    std::unique_ptr<RunReport> report;
    std::string reportPath;
    int startLevel = -1; ///< --level: the battle started right after start-up

    /// Once the game has started: goes to the asked level's battle, as the map's button would.
    void afterLaunch();
    /// Before logic step `frame` (1-based): input of this step.
    void before(int frame, engine::View& view);
    /// After the step: its costs.
    void after();
    /// A run started on one level ends a while after its battle is decided (the victory saved and shown).
    bool finished() const;
    /// Writes the report when one was asked for; false when it cannot be written.
    bool finish();

private:
    int mDecidedFrames = 0;
};

} // namespace host
