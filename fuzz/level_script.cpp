// The input as a level script: read, its groups expanded (the shipped group
// files are found under the resource root), then run on the battle clock for
// up to two minutes with a field that empties as the bytes say. No battle is
// loaded, so the commands act on nothing; the script's own bookkeeping is what
// is checked: no crash, a progress in [0, 1], and a clock that only moves on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/LevelScriptRunner.h"
#include "data/OOFormArray.h"
#include "engine/platform/FileUtils.h"
#include "support/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceLog();
    static const bool rooted = [] {
        engine::FileUtils::getInstance()->setResourceRoot(KESTRAFIN_SOURCE_DIR "/res");
        return true;
    }();
    (void)rooted;
    std::unique_ptr<OOFormArray> table(OOFormArray::GetForm(OOFormArray::DecodeText(data, size)));
    if (static_cast<long>(table->mColumnCount) * table->mRowCount > 100000) return 0;
    LevelScriptRunner runner;
    runner.Init(std::move(table));
    runner.Start();
    const float frame = 1.f / 45.f;
    float clock = runner.mElapsed;
    for (int f = 0; f < 45 * 120 && !runner.IsFinished(); ++f) {
        // The field: some enemies at times, gone at others, as the input's bytes say.
        const uint8_t b = size ? data[static_cast<size_t>(f) % size] : 0;
        if (f % 30 == 0) runner.SetEnemyCount(b % 3);
        if (b == 0x7f) runner.PauseTime(0.5f);
        runner.Update(frame);
        const float progress = runner.GetProcess();
        if (!(progress >= 0.f && progress <= 1.f)) std::abort();
        if (runner.mElapsed < clock) std::abort();
        clock = runner.mElapsed;
    }
    runner.SetEnemyCount(0);
    runner.Update(frame);
    return 0;
}
