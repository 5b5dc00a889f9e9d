#pragma once
// One row of a level script: its command type and its cells by column name.
#include <string>

#include "engine/core/Value.h"

class LevelCommand {
public:
    explicit LevelCommand(const engine::ValueMap& values) : mValues(values) {}

    /// The cell converted as the engine's value converts text, or def when the row has no such column.
    float GetFloat(const std::string& key, float def) const;
    int GetInt(const std::string& key, int def) const;
    std::string GetString(const std::string& key, const std::string& def) const;
    bool HasValue(const std::string& key) const { return mValues.find(key) != mValues.end(); }

    engine::ValueMap mValues;
    std::string mCommandType;
};
