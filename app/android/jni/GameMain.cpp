// The phone's start-up: SDL's activity calls SDL_main (SDL.h renames main) with
// what AppActivity.getArguments gives (--res, --save-dir, --size), and the
// game's runner does the rest, with no tools riding along.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "Runner.h"
#include "game/AppDelegate.h"

int main(int argc, char** argv)
{
    host::RunOptions options;
    std::string error;
    if (!host::parseRunOptions(argc, argv, options, error) || !host::startUp(options, error)) {
        std::fprintf(stderr, "kestrafin: %s\n", error.c_str());
        return 2;
    }
    host::FrameHook none;
    AppDelegate app;
    const int code = host::runGame(app, options, none);
    SDL_Quit();
    return code;
}
