#pragma once
// The desktop host: the game's runner (Runner.h) with the desktop's options and
// the tools that ride along its loops (FrameDriver.h).
#include "FrameDriver.h"
#include "HostOptions.h"
#include "Runner.h"
#include "ScriptedInput.h"
