/*
 * Reads a script row's cells by column name; the default replaces only an absent column, so a cell
 * that is present but empty still goes through the engine's conversion.
 */
#include "battle/LevelCommand.h"

float LevelCommand::GetFloat(const std::string& key, float def) const
{
    auto it = mValues.find(key);
    return it == mValues.end() ? def : it->second.asFloat();
}

int LevelCommand::GetInt(const std::string& key, int def) const
{
    auto it = mValues.find(key);
    return it == mValues.end() ? def : it->second.asInt();
}

std::string LevelCommand::GetString(const std::string& key, const std::string& def) const
{
    auto it = mValues.find(key);
    return it == mValues.end() ? def : it->second.asString();
}
