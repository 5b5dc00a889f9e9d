#include "data/GameConfig.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace {
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// LogLevel takes effect as soon as the settings are read; without the key the
// built-in warn holds. The host's --log is an override and stays above it.
void applyLogLevel(const std::map<std::string, std::string>& values)
{
    auto it = values.find("LogLevel");
    std::string name = it == values.end() ? "warn" : it->second;
    while (!name.empty() && isBlank(name.back()))
        name.pop_back();
    size_t first = 0;
    while (first < name.size() && isBlank(name[first]))
        ++first;
    name.erase(0, first);
    if (!engine::log::setLevelByName(name)) {
        engine::log::setLevel(engine::log::Level::Warn);
        YM_LOG_WARN("data", "GameConfig.ini: LogLevel '%s' is not error, warn, info or debug; using warn",
                    name.c_str());
    }
}
} // namespace

GameConfig* GameConfig::getInstance()
{
    static GameConfig* instance = new GameConfig();
    return instance;
}

std::string GameConfig::Get(const std::string& key, const std::string& defaultValue)
{
    if (!mLoaded) Reload();
    auto it = mValues.find(key);
    return it == mValues.end() ? defaultValue : it->second;
}

void GameConfig::Reload(const std::string& path)
{
    mLoaded = true;
    mValues.clear();
    // Straight from disk: the deciphering reader may already be installed and
    // must not touch this file.
    auto* files = engine::FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    std::vector<unsigned char> bytes;
    if (full.empty() || !engine::FileUtils::readWholeFile(full, bytes)) {
        YM_LOG_INFO("data", "no settings file %s: built-in settings", path.c_str());
        applyLogLevel(mValues);
        return;
    }
    LoadFromText(std::string(bytes.begin(), bytes.end()));
}

void GameConfig::LoadFromText(const std::string& text)
{
    mLoaded = true;
    mValues.clear();
    // Lines that are not "Key=Value", said once for the file: the first of them and how many.
    int skipped = 0, firstSkipped = 0, lineNumber = 0;
    const char* firstWhy = "";
    auto skip = [&](const char* why) {
        if (skipped++ == 0) {
            firstSkipped = lineNumber;
            firstWhy = why;
        }
    };
    // Editors may put a byte-order mark in front of the first key.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = 0;
        while (first < line.size() && isBlank(line[first]))
            ++first;
        if (first == line.size() || line[first] == '#') continue;
        size_t eq = line.find('=', first);
        if (eq == std::string::npos) {
            skip("has no '='");
            continue;
        }
        size_t keyEnd = eq;
        while (keyEnd > first && isBlank(line[keyEnd - 1]))
            --keyEnd;
        if (keyEnd == first) {
            skip("has no key before its '='");
            continue;
        }
        mValues[line.substr(first, keyEnd - first)] = line.substr(eq + 1);
    }
    if (skipped)
        YM_LOG_WARN("data",
                    "GameConfig.ini line %d %s; %d such lines skipped (their keys keep the built-in values)",
                    firstSkipped, firstWhy, skipped);
    applyLogLevel(mValues);
}
