#pragma once
// What the desktop runs around every logic step of the runner's loops: the scripted input, the
// player, the run report, and the end of a run started on one level.
#include <cstdint>
#include <memory>
#include <string>

#include "FrameHook.h"

namespace engine {
class View;
}

namespace host {

class InputRecorder;
class Player;
class RunReport;
class ScriptPlayer;

class FrameDriver : public FrameHook {
public:
    FrameDriver();
    ~FrameDriver() override;

    ScriptPlayer* script = nullptr; ///< not owned
    std::unique_ptr<Player> player; ///< --player
    std::unique_ptr<RunReport> report;
    std::string reportPath;
    int startLevel = -1;     ///< --level: the battle started right after start-up
    std::string recordPath;  ///< --record: where what the player did is written
    uint32_t recordSeed = 0; ///< the seed the run was given, written into the recording
    /// Why the --level battle could not start ("" when it did or none was asked); the run then ends.
    std::string refusal;

    /// Once the game has started: goes to the asked level's battle, as the map's button would,
    /// and starts the recording. False when the recording cannot be written or the level cannot be played.
    bool afterLaunch() override;
    /// Before logic step `frame` (1-based): input of this step.
    void before(int frame, engine::View& view) override;
    /// After the step: its costs.
    void after() override;
    /// A run started on one level ends a while after its battle is decided (the victory saved and shown).
    bool finished() const override;
    /// Writes the report when one was asked for and ends the recording; false when either
    /// cannot be written.
    bool finish() override;

private:
    int mDecidedFrames = 0;
    int mFrame = 0; ///< the step of the last before()
    std::unique_ptr<InputRecorder> mRecorder;
};

} // namespace host
