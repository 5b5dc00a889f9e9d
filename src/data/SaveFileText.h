#pragma once
// Readable text of a save dictionary, for the save inspector: one member per
// line in key order, and back. The file format itself stays GameSaver's.
#include <string>

#include "engine/core/Value.h"

class SaveFileText {
public:
    /// One member per line, keys sorted; "" when a value has no JSON form.
    static std::string ToReadable(const engine::ValueMap& dictionary);
    /// Reads a JSON object (any layout the codec accepts); false unless the
    /// text is an object with at least one member.
    static bool FromReadable(const std::string& text, engine::ValueMap& out);
};
