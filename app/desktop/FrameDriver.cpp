#include "FrameDriver.h"

#include <cstdio>

#include "HostOptions.h"
#include "InputRecorder.h"
#include "Player.h"
#include "RunReport.h"
#include "ScreenReading.h"
#include "ScriptedInput.h"
#include "battle/LevelDataCenter.h"
#include "battle/LevelScriptRunner.h"
#include "engine/app/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Scene.h"
#include "framework/SceneManager.h"
#include "game/BattleView.h"

namespace host {

static_assert(kLastLevel == LevelDataCenter::kLastLevel, "the host's --level range is the game's levels");

namespace {
// The victory dialog comes 3 s after the win; a lost battle needs no wait.
constexpr int kFramesAfterResult = int(4.0 / engine::kFrameInterval);
// A played battle with dialogs ends when the player has answered them (gone on to another screen);
// this long at most.
constexpr int kMaxFramesAfterResult = int(20.0 / engine::kFrameInterval);

// What a script's "wait NAME" and "tap @NAME" look for: a node of that name in the running scene,
// shown (it and every ancestor visible), as a player would see it; and the centre of its box.
bool OnScreen(const std::string& name, engine::Vec2& centre)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* node = scene ? scene->getChildByPath("//" + name) : nullptr;
    if (!node || !node->isRunning() || !shownOnScreen(node)) return false;
    centre = centreOf(node);
    return true;
}
} // namespace

FrameDriver::FrameDriver() = default;
FrameDriver::~FrameDriver() = default;

bool FrameDriver::afterLaunch()
{
    engine::View* view = engine::Director::getInstance()->getView();
    if (!recordPath.empty() && view) {
        mRecorder = std::make_unique<InputRecorder>();
        const std::string options = startLevel >= 0 ? " --level " + std::to_string(startLevel) : "";
        if (!mRecorder->open(recordPath, recordSeed, *view, options)) {
            std::fprintf(stderr, "kestrafin: cannot write the recording %s\n", recordPath.c_str());
            mRecorder.reset();
            return false;
        }
    }
    if (startLevel < 0) return true;
    // A level the game would refuse ends the run at once, with the reason (the log names the file).
    refusal = LevelScriptRunner::CheckLevel(startLevel);
    if (!refusal.empty()) {
        std::fprintf(stderr, "kestrafin: level %d cannot be played: %s\n", startLevel, refusal.c_str());
        return false;
    }
    LevelDataCenter::getInstance()->SetGameLevel(startLevel);
    SceneManager::getInstance()->LoadScene(ESceneName::Battle);
    return true;
}

void FrameDriver::before(int frame, engine::View& view)
{
    mFrame = frame;
    if (mRecorder) mRecorder->setFrame(frame);
    if (script) script->deliver(frame, view, OnScreen);
    if (player) player->act(view);
}

void FrameDriver::after()
{
    engine::Director* director = engine::Director::getInstance();
    if (report) report->noteFrame(director->getLastUpdateSeconds(), director->getLastDrawSeconds());
    // What arrives before the next step (a window's events) belongs to that step.
    if (mRecorder) mRecorder->setFrame(mFrame + 1);
    if (startLevel >= 0 && BattleView::Result() != EBattleResult::Running) ++mDecidedFrames;
}

bool FrameDriver::finished() const
{
    if (!refusal.empty()) return true;
    if (startLevel < 0 || mDecidedFrames < kFramesAfterResult) return false;
    return !player || !player->waitingOnDialogs() || mDecidedFrames >= kMaxFramesAfterResult;
}

bool FrameDriver::finish()
{
    bool ok = true;
    if (mRecorder && !mRecorder->close()) {
        std::fprintf(stderr, "kestrafin: the recording %s was not written whole\n", recordPath.c_str());
        ok = false;
    }
    if (!report || reportPath.empty()) return ok;
    if (report->write(reportPath)) return ok;
    std::fprintf(stderr, "kestrafin: cannot write report %s\n", reportPath.c_str());
    return false;
}

} // namespace host
