// Decodes arbitrary text and re-encodes what came out: neither may crash,
// and a decoded value must survive a second round through the codec.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/MiniJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::Value v = MiniJson::jsonDecode(text);
    MiniJson::getLastErrorSnippet();
    std::string encoded = MiniJson::jsonEncode(v);
    if (!encoded.empty()) {
        engine::Value again = MiniJson::jsonDecode(encoded);
        if (MiniJson::jsonEncode(again).empty()) std::abort();
    }
    return 0;
}
