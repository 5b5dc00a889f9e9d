// GameConfig.ini as any bytes: parsing, every lookup and the log level it sets
// may not crash, and a key written as a plain "Key=Value" line of its own at
// the end of the file reads back as that value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/GameConfig.h"
#include "support/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceLog();
    std::string text(reinterpret_cast<const char*>(data), size);
    GameConfig* config = GameConfig::getInstance();
    config->LoadFromText(text);
    for (const char* key : {"SaveKey", "LogLevel", "ServerUrl", "", "#", "="})
        config->Get(key, "default");
    config->LoadFromText(text + "\nFuzzProbe=the value\n");
    if (config->Get("FuzzProbe", "") != "the value") std::abort();
    engine::log::setLevel(engine::log::Level::Warn);
    return 0;
}
