#pragma once
// Build settings read from "res/GameConfig.ini": keys and endpoints that would
// otherwise be compiled in. Plain "Key=Value" lines; a line whose first
// non-blank character is '#' is a comment. The key is trimmed of blanks; the
// value is every byte after the first '=' (only a trailing CR is cut), so keys
// and texts may hold spaces, '#' and '='. A missing file means every caller's
// default. Read plain: the file is never enciphered. Reading it also sets the
// log level from LogLevel (error/warn/info/debug; warn without the key).
#include <map>
#include <string>

class GameConfig {
public:
    static GameConfig* getInstance();

    /// The value for key, or defaultValue when the key is absent (the file is read on first use).
    std::string Get(const std::string& key, const std::string& defaultValue);

    /// Reads the file again from the resource root (tests, or after the root changes).
    void Reload(const std::string& path = "res/GameConfig.ini");
    /// Replaces every setting with those parsed from text.
    void LoadFromText(const std::string& text);

private:
    GameConfig() = default;
    bool mLoaded = false;
    std::map<std::string, std::string> mValues;
};
