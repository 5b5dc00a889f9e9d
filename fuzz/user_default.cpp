// The key-value store file is read back at start-up: whatever is on disk must
// parse without harm, and what parses must survive a write and re-read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/platform/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> parsed;
    engine::UserDefault::parse(text, parsed);
    std::map<std::string, std::string> again;
    if (!engine::UserDefault::parse(engine::UserDefault::serialize(parsed), again) || again != parsed)
        std::abort();
    return 0;
}
