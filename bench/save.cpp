// The frames of a store visit: 45 frames a second, a purchase on every ninth
// (gold paid, an item bought, saved as the store saves it), the profile of
// every weapon, the ship and every item at full level. The game thread's time
// in each frame's purchase and save is what a frame pays for saving:
//   BM_SaveFrames/0  each save written in its call (synced, renamed, the backup refreshed)
//   BM_SaveFrames/1  each save sealed on the game thread and written by the store's writer thread
// Counters: save_frame_p50_ms and save_frame_max_ms over the frames that saved,
// frame_max_ms over all, and (writer thread) to_disk_max_ms, from the
// purchase's frame to the save on disk, measured on every fifth purchase.
//   BM_SettingsToggle/0  a sound setting toggled on every ninth frame, the settings file
//                        written in the call (whole file, synced, renamed), as the store did
//   BM_SettingsToggle/1  the same through the settings store, whose writer thread writes it
// Counters: toggle_p50_ms and toggle_max_ms, the toggle's frame time (set and flush).
// The save folder is KESTRAFIN_SAVE_DIR (a slow disk for the figures; README
// says how to make one) or a new temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "data/MiniJson.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string SaveFolder()
{
    const char* given = std::getenv("KESTRAFIN_SAVE_DIR");
    std::string base = given && *given ? given : std::filesystem::temp_directory_path().string();
    std::string dir = base + "/kestrafin-bench-save-" + std::to_string(::getpid()) + "/";
    std::filesystem::remove_all(dir);
    return dir;
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_SaveFrames(benchmark::State& state)
{
    const bool inBackground = state.range(0) != 0;
    const std::string dir = SaveFolder();
    engine::FileUtils::getInstance()->setWritablePath(dir);
    const std::string profileText = engine::FileUtils::getInstance()->getStringFromFile(
        std::string(KESTRAFIN_SOURCE_DIR) + "/tests/fixtures/saves/full_level.json");
    const int kFrames = 180, kEvery = 9;
    const auto frame = std::chrono::microseconds(1000000 / 45);
    std::vector<double> saveFrames, frames, toDisk;
    for (auto _ : state) {
        GameSaver saver(GameSaver::kDefaultSaveKey);
        saver.GetDictionary() = MiniJson::jsonDecode(profileText).asValueMap();
        saver.SetInt("gold", 1000000, true);
        GameDataCenter profile(&saver);
        if (inBackground) saver.WriteInBackground();
        if (!profile.SaveData() || !saver.FlushSaves()) {
            state.SkipWithError(("cannot save in " + dir).c_str());
            break;
        }
        const auto start = Clock::now();
        auto next = start;
        for (int f = 1; f <= kFrames; ++f) {
            const auto began = Clock::now();
            const bool buys = f % kEvery == 0;
            if (buys) {
                profile.addGold(-100);
                profile.addItemCount(202, 1);
                profile.SaveData();
            } else {
                profile.setTodayRollTimes(f); // what a frame changes without saving
            }
            const double ms = Ms(Clock::now() - began);
            frames.push_back(ms);
            if (buys) saveFrames.push_back(ms);
            if (inBackground && buys && (f / kEvery) % 5 == 0) {
                saver.FlushSaves();
                toDisk.push_back(Ms(Clock::now() - began));
            }
            next += frame;
            std::this_thread::sleep_until(next);
        }
        saver.FlushSaves();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::filesystem::remove_all(dir);
    state.counters["save_frame_p50_ms"] = Percentile(saveFrames, 0.5);
    state.counters["save_frame_max_ms"] = Percentile(saveFrames, 1.0);
    state.counters["frame_max_ms"] = Percentile(frames, 1.0);
    if (inBackground) state.counters["to_disk_max_ms"] = Percentile(toDisk, 1.0);
}
BENCHMARK(BM_SaveFrames)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SettingsToggle(benchmark::State& state)
{
    const bool inBackground = state.range(0) != 0;
    const std::string dir = SaveFolder();
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::UserDefault::destroyInstance(); // read from this folder
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey("UserID", "bench-settings-user");
    const int kFrames = 180, kEvery = 9;
    const auto frame = std::chrono::microseconds(1000000 / 45);
    std::vector<double> toggles;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto next = start;
        for (int f = 1; f <= kFrames; ++f) {
            if (f % kEvery == 0) {
                const auto began = Clock::now();
                store->setBoolForKey("MusicOn", (f / kEvery) % 2 == 0);
                bool ok = true;
                if (inBackground) {
                    ok = store->flush();
                } else {
                    const std::string text = engine::UserDefault::serialize(
                        {{"MusicOn", store->getStringForKey("MusicOn")}, {"UserID", "bench-settings-user"}});
                    ok = engine::FileUtils::writeFileAtomically(engine::UserDefault::getFilePath(),
                                                                text.data(), text.size());
                }
                toggles.push_back(Ms(Clock::now() - began));
                if (!ok) {
                    state.SkipWithError(("cannot write the settings in " + dir).c_str());
                    break;
                }
            }
            next += frame;
            std::this_thread::sleep_until(next);
        }
        engine::UserDefault::waitForWrites();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    engine::UserDefault::destroyInstance();
    std::filesystem::remove_all(dir);
    state.counters["toggle_p50_ms"] = Percentile(toggles, 0.5);
    state.counters["toggle_max_ms"] = Percentile(toggles, 1.0);
}
BENCHMARK(BM_SettingsToggle)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
