#include "data/SaveFileText.h"

#include <algorithm>
#include <vector>

#include "data/MiniJson.h"

std::string SaveFileText::ToReadable(const engine::ValueMap& dictionary)
{
    std::vector<const engine::ValueMap::value_type*> entries;
    entries.reserve(dictionary.size());
    for (const auto& e : dictionary)
        entries.push_back(&e);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string out = "{\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string value = MiniJson::jsonEncode(entries[i]->second);
        if (value.empty()) return "";
        out += "  " + MiniJson::jsonEncode(engine::Value(entries[i]->first)) + ": " + value;
        out += i + 1 < entries.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

bool SaveFileText::FromReadable(const std::string& text, engine::ValueMap& out)
{
    engine::Value v = MiniJson::jsonDecode(text);
    if (v.getType() != engine::Value::Type::MAP || v.asValueMap().empty()) return false;
    out = std::move(v.asValueMap());
    return true;
}
