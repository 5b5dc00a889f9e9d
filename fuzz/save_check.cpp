// A dictionary (the input, read as JSON text) sealed and written as the game
// writes a save must read back whole with its check matching; and with any one
// bit of the written file flipped (chosen by the input's first bytes) it must
// read back either as exactly the same save or not at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/GameSaver.h"
#include "data/MiniJson.h"
#include "data/SaveFileCheck.h"
#include "support/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceLog();
    if (size < 3) return 0;
    const size_t flipAt = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8;
    const int flipBit = data[2] & 7;
    engine::Value decoded =
        MiniJson::jsonDecode(std::string(reinterpret_cast<const char*>(data + 3), size - 3));
    if (decoded.getType() != engine::Value::Type::MAP) return 0;
    engine::ValueMap dictionary = decoded.asValueMap();
    GameSaver saver(GameSaver::kDefaultSaveKey);
    const std::string bytes = saver.EncodeDictionary(dictionary);
    if (bytes.empty()) return 0; // a value with no JSON form is never saved
    const std::string check = dictionary.at(SaveFileCheck::kKey).asString();

    GameSaver::FileCheck read = saver.CheckFileBytes(bytes);
    if (read.verdict != GameSaver::FileCheck::Verdict::Whole) std::abort();
    if (SaveFileCheck::Verify(read.dictionary) != SaveFileCheck::Result::Matches) std::abort();
    // What the game reads back (very long numbers do not come back to the last bit).
    const std::string canonical = SaveFileCheck::CanonicalText(read.dictionary);

    std::string flipped = bytes;
    flipped[flipAt % flipped.size()] ^= static_cast<char>(1 << flipBit);
    GameSaver::FileCheck damaged = saver.CheckFileBytes(flipped);
    if (damaged.verdict != GameSaver::FileCheck::Verdict::Whole) {
        if (damaged.why.empty()) std::abort(); // refused without a reason to log
        return 0;
    }
    auto it = damaged.dictionary.find(SaveFileCheck::kKey);
    if (it == damaged.dictionary.end() || it->second.asString() != check) std::abort();
    if (SaveFileCheck::CanonicalText(damaged.dictionary) != canonical) std::abort();
    return 0;
}
