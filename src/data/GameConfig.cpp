#include "data/GameConfig.h"

#include <vector>

#include "engine/platform/FileUtils.h"

namespace {
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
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
    if (full.empty() || !engine::FileUtils::readWholeFile(full, bytes)) return;
    LoadFromText(std::string(bytes.begin(), bytes.end()));
}

void GameConfig::LoadFromText(const std::string& text)
{
    mLoaded = true;
    mValues.clear();
    // Editors may put a byte-order mark in front of the first key.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = 0;
        while (first < line.size() && isBlank(line[first]))
            ++first;
        if (first == line.size() || line[first] == '#') continue;
        size_t eq = line.find('=', first);
        if (eq == std::string::npos) continue;
        size_t keyEnd = eq;
        while (keyEnd > first && isBlank(line[keyEnd - 1]))
            --keyEnd;
        if (keyEnd == first) continue;
        mValues[line.substr(first, keyEnd - first)] = line.substr(eq + 1);
    }
}
