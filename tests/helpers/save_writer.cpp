// A process that saves the player's profile through the game's own save path
// (GameDataCenter over GameSaver and its save store), for the test that kills
// it in the middle of a save.
//
//   kestrafin_save_writer DIR KEY loop   reads the save in DIR, then saves a changed profile
//                                        again and again until killed
//   kestrafin_save_writer DIR KEY once   reads the save in DIR, saves once, exits
//
// On stdout, one line each, written straight to the descriptor (nothing buffered
// is lost when the process is killed): "read S" once the profile is loaded (S is
// its serial, 0 for a new profile), then "saved S" after each save returns.
// What save S holds: helpers/KillTestProfile.h.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "engine/platform/FileUtils.h"
#include "helpers/KillTestProfile.h"

namespace {

void say(const char* what, int serial)
{
    char line[64];
    int n = std::snprintf(line, sizeof line, "%s %d\n", what, serial);
    if (::write(1, line, size_t(n)) != n) _exit(3);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[3], "loop") != 0 && std::strcmp(argv[3], "once") != 0)) {
        std::fprintf(stderr, "usage: kestrafin_save_writer DIR KEY loop|once\n");
        return 2;
    }
    std::string dir = argv[1];
    if (dir.empty() || dir.back() != '/') dir += '/';
    engine::FileUtils::getInstance()->setWritablePath(dir);
    GameSaver saver(argv[2]);
    GameDataCenter profile(&saver);
    profile.ReadData();
    int serial = saver.GetInt(killtest::kSerialKey, 0);
    say("read", serial);
    const bool loop = std::strcmp(argv[3], "loop") == 0;
    do {
        ++serial;
        saver.SetInt(killtest::kSerialKey, serial, true);
        profile.addGold(serial - profile.getGold());
        profile.addItemCount(201, 1);
        saver.SetString(killtest::kFillerKey, killtest::Filler(serial), true);
        if (!profile.SaveData()) return 1;
        say("saved", serial);
    } while (loop);
    return 0;
}
