#include "data/SaveFileCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "data/MiniJson.h"
#include "engine/core/StringUtils.h"

using engine::Value;

const char* const SaveFileCheck::kKey = "mSaveCheck";
const char* const SaveFileCheck::kVersionKey = "mSaveVersion";

namespace {

// One value in canonical form: maps with sorted keys at every depth, everything
// else as the encoder writes it (the form a decoded value encodes back to).
bool appendCanonical(const Value& value, std::string& out)
{
    if (value.getType() == Value::Type::VECTOR) {
        out += '[';
        bool first = true;
        for (const Value& v : value.asValueVector()) {
            if (!first) out += ',';
            first = false;
            if (!appendCanonical(v, out)) return false;
        }
        out += ']';
        return true;
    }
    if (value.getType() != Value::Type::MAP) {
        std::string text = MiniJson::jsonEncode(value);
        if (text.empty()) return false;
        out += text;
        return true;
    }
    const engine::ValueMap& map = value.asValueMap();
    std::vector<const engine::ValueMap::value_type*> entries;
    entries.reserve(map.size());
    for (const auto& e : map)
        entries.push_back(&e);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    out += '{';
    bool first = true;
    for (const auto* e : entries) {
        if (!first) out += ',';
        first = false;
        out += MiniJson::jsonEncode(Value(e->first));
        out += ':';
        if (!appendCanonical(e->second, out)) return false;
    }
    out += '}';
    return true;
}

void dropUnnamed(engine::ValueMap& map);

void dropUnnamedIn(Value& value)
{
    if (value.getType() == Value::Type::MAP) {
        dropUnnamed(value.asValueMap());
    } else if (value.getType() == Value::Type::VECTOR) {
        for (Value& v : value.asValueVector())
            dropUnnamedIn(v);
    }
}

// Members whose name the encoder writes as "" (empty, or only bytes it leaves out):
// the codec drops the whole object at such a name.
void dropUnnamed(engine::ValueMap& map)
{
    for (auto it = map.begin(); it != map.end();) {
        if (MiniJson::jsonEncode(Value(it->first)) == "\"\"") {
            it = map.erase(it);
        } else {
            dropUnnamedIn(it->second);
            ++it;
        }
    }
}

// The version as a save records it; 0 when absent or not a number.
int versionOf(const engine::ValueMap& dictionary)
{
    auto it = dictionary.find(SaveFileCheck::kVersionKey);
    if (it == dictionary.end()) return 0;
    const Value& v = it->second;
    if (v.isNumber()) {
        double d = v.asDouble();
        return std::isfinite(d) && d > -1e9 && d < 1e9 ? static_cast<int>(d) : SaveFileCheck::kVersion;
    }
    // A version that is not a number was not written by the game: require the check.
    return SaveFileCheck::kVersion;
}

} // namespace

std::string SaveFileCheck::CanonicalText(const engine::ValueMap& dictionary)
{
    engine::ValueMap rest = dictionary;
    rest.erase(kKey);
    std::string out;
    return appendCanonical(Value(std::move(rest)), out) ? out : std::string();
}

uint32_t SaveFileCheck::Crc32(const std::string& bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string SaveFileCheck::Compute(const engine::ValueMap& dictionary)
{
    const std::string text = CanonicalText(dictionary);
    if (text.empty()) return "";
    return engine::format("%08x", static_cast<unsigned>(Crc32(text)));
}

bool SaveFileCheck::Seal(engine::ValueMap& dictionary)
{
    engine::ValueMap rest = dictionary;
    rest.erase(kKey);
    dropUnnamed(rest);
    const std::string text = MiniJson::jsonEncode(rest);
    if (text.empty()) return false;
    // What is saved is the dictionary as a reader will decode it: the encoder leaves
    // out bytes it cannot write (two keys may then become one, a name may become
    // empty and is dropped above), and the codec does not give every number back to
    // the last bit. A save must always pass its own check, whatever the dictionary held.
    engine::ValueMap readable = std::move(MiniJson::jsonDecode(text).asValueMap());
    // Set only now: another name may have become this one.
    readable[kVersionKey] = Value(kVersion);
    const std::string check = Compute(MiniJson::jsonDecode(MiniJson::jsonEncode(readable)).asValueMap());
    if (check.empty()) return false;
    readable[kKey] = Value(check);
    dictionary = std::move(readable);
    return true;
}

SaveFileCheck::Result SaveFileCheck::Verify(const engine::ValueMap& dictionary)
{
    auto it = dictionary.find(kKey);
    if (it == dictionary.end()) return versionOf(dictionary) < kVersion ? Result::Old : Result::Missing;
    // Compared as the exact text written: any other form of it was not written by the game.
    if (it->second.getType() != Value::Type::STRING) return Result::Mismatch;
    const std::string expected = Compute(dictionary);
    return !expected.empty() && it->second.asString() == expected ? Result::Matches : Result::Mismatch;
}

std::string SaveFileCheck::Describe(Result result, const engine::ValueMap& dictionary)
{
    switch (result) {
    case Result::Matches:
    case Result::Old:
        return "";
    case Result::Missing:
        return engine::format("its integrity check (%s) is missing", kKey);
    case Result::Mismatch:
        break;
    }
    auto it = dictionary.find(kKey);
    const std::string found = it != dictionary.end() && it->second.getType() == Value::Type::STRING
                                  ? it->second.asString()
                                  : MiniJson::jsonEncode(it->second);
    return engine::format(
        "its integrity check does not match its contents (%s holds %s, the contents give %s)", kKey,
        found.c_str(), Compute(dictionary).c_str());
}
