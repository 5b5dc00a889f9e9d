// Scene-file bytes in, node tree out: the reader must neither crash nor leak
// on any text, however malformed or deeply nested.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "framework/YmNodeReader.h"
#include "game/RegAllComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool registered = (RegAllComponents(), true);
    (void)registered;
    // Fed through the text cache, as every file after its first read.
    const std::string key = "fuzz/scene.json";
    YmNodeReader::mJsonAche[key] = std::string(reinterpret_cast<const char*>(data), size);
    if (engine::Node* root = YmNodeReader::ReadNodeFromJson(key)) {
        root->retain();
        root->getChildByPath("//null");
        root->release();
    }
    engine::AutoreleasePool::shared().drain();
    return 0;
}
