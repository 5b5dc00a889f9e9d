// A process that saves the player's profile through the game's own save path
// (GameDataCenter over GameSaver, its writer thread and its save store), for the
// tests that kill it.
//
//   kestrafin_save_writer DIR KEY loop   reads the save in DIR, then saves a changed profile
//                                        again and again until killed
//   kestrafin_save_writer DIR KEY once   reads the save in DIR, saves once, exits
//   kestrafin_save_writer DIR KEY settings
//                                        reads the settings store in DIR, then changes and
//                                        flushes it again and again (its writer thread) until
//                                        killed
//   kestrafin_save_writer DIR KEY buy    reads the save in DIR, then runs frames of 1/45 s:
//                                        a grant saved on one frame, a purchase saved on the
//                                        next, then frames that change the profile in memory
//                                        without saving, until killed
//
// On stdout, one line each, written straight to the descriptor (nothing buffered
// is lost when the process is killed): "read S" once the profile is loaded (S is
// its serial, 0 for a new profile); "saved S" after each save of loop and once is
// on disk; "bought S F T" after the purchase's frame handed save S over, F being
// that frame's number (kept in the profile under KillTest_Frame) and T the
// CLOCK_MONOTONIC time its frame began, in nanoseconds.
// What save S holds: helpers/KillTestProfile.h (the settings' serial and filler are
// kept under the same keys).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>

#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "helpers/KillTestProfile.h"

namespace {

void say(const char* what, long long a, long long b = -1, long long c = -1)
{
    char line[96];
    int n = b < 0 ? std::snprintf(line, sizeof line, "%s %lld\n", what, a)
                  : std::snprintf(line, sizeof line, "%s %lld %lld %lld\n", what, a, b, c);
    if (::write(1, line, size_t(n)) != n) _exit(3);
}

long long monotonicNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

/// Save serial's profile, as the test reads it back.
void change(GameSaver& saver, GameDataCenter& profile, int serial)
{
    saver.SetInt(killtest::kSerialKey, serial, true);
    profile.addGold(serial - profile.getGold());
    profile.addItemCount(201, 1);
    saver.SetString(killtest::kFillerKey, killtest::Filler(serial), true);
}

int buy(GameSaver& saver, GameDataCenter& profile, int serial)
{
    const auto frame = std::chrono::microseconds(1000000 / 45);
    auto next = std::chrono::steady_clock::now();
    for (int f = 1;; ++f) {
        const long long began = monotonicNs();
        // What a battle or a screen does to the profile every frame, saved or not.
        saver.SetInt(killtest::kFrameKey, f, true);
        if (f == 9 || f == 10) {
            change(saver, profile, ++serial);
            if (!profile.SaveData()) return 1;
            if (f == 10) say("bought", serial, f, began);
        }
        next += frame;
        std::this_thread::sleep_until(next);
    }
}

/// The settings store changed and flushed as the game does, then waited for.
int settings()
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    int serial = store->getIntegerForKey(killtest::kSerialKey, 0);
    say("read", serial);
    for (;;) {
        ++serial;
        store->setIntegerForKey(killtest::kSerialKey, serial);
        store->setStringForKey(killtest::kFillerKey, killtest::Filler(serial));
        if (!store->flush() || !engine::UserDefault::waitForWrites()) return 1;
        say("saved", serial);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 4 ? argv[3] : "";
    if (mode != "loop" && mode != "once" && mode != "buy" && mode != "settings") {
        std::fprintf(stderr, "usage: kestrafin_save_writer DIR KEY loop|once|buy|settings\n");
        return 2;
    }
    std::string dir = argv[1];
    if (dir.empty() || dir.back() != '/') dir += '/';
    engine::FileUtils::getInstance()->setWritablePath(dir);
    if (mode == "settings") return settings();
    GameSaver saver(argv[2]);
    GameDataCenter profile(&saver);
    profile.ReadData();
    saver.WriteInBackground(); // as the game's start-up does
    int serial = saver.GetInt(killtest::kSerialKey, 0);
    say("read", serial);
    if (mode == "buy") return buy(saver, profile, serial);
    do {
        change(saver, profile, ++serial);
        if (!profile.SaveData() || !saver.FlushSaves()) return 1;
        say("saved", serial);
    } while (mode == "loop");
    return 0;
}
