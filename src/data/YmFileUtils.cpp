/*
 * Decides at start whether resource files are XORed with a key, and holds that key for the reader
 * that undoes it. SetFileUtils has to run before resources are read: it sets the switch and the
 * key, then installs the reader, which asks canEncrypt about a name and has EncryptData work on
 * the bytes.
 */
#include "data/YmFileUtils.h"

#include <memory>
#include <vector>

#include "data/GameConfig.h"
#include "data/RepeatingXor.h"
#include "data/YmFileUtilsAndroid.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

bool YmFileUtils::mHasEncrypt = false;
bool YmFileUtils::mSwitchDamageSaid = false;

const char* const YmFileUtils::kDefaultResourceKey =
    "xicx*j/.17ivEd%}M'uHd'+aedg&tGM+~8BzXId$.ub+s^!%]=lOuWGsB/)$nH-fl1lp2zZT_j@SSU7FBq`u7YKi#y";

namespace {
std::string& key()
{
    static std::string k = YmFileUtils::kDefaultResourceKey;
    return k;
}
} // namespace

const std::string& YmFileUtils::GetKey()
{
    return key();
}

void YmFileUtils::SetKey(const std::string& k)
{
    if (!k.empty()) key() = k;
}

void YmFileUtils::SetFileUtils()
{
    auto* current = engine::FileUtils::getInstance();
    // Against the resource root only, and read plain whatever reader is installed.
    std::string full = current->getResourceRoot() + "res/resconfig.txt";
    std::vector<unsigned char> bytes;
    bool ok = engine::FileUtils::readWholeFile(full, bytes);
    // A missing, unreadable or empty switch file counts as enciphered; only a first byte of '8'
    // means plain.
    mHasEncrypt = !ok || bytes.empty() || bytes[0] != '8';
    mSwitchDamageSaid = false;

    SetKey(GameConfig::getInstance()->Get("ResourceKey", kDefaultResourceKey));
    YM_LOG_INFO("data", "resources under %s: %s", current->getResourceRoot().c_str(),
                mHasEncrypt ? "enciphered" : "plain");
    // Installed last, once the switch and the key it deciphers by are set.
    engine::FileUtils::setInstance(std::make_unique<YmFileUtilsAndroid>());
}

void YmFileUtils::EncryptData(unsigned char* data, long length)
{
    RepeatingXor(data, length, key());
}

bool YmFileUtils::canEncrypt(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    static const char* const kinds[] = {".png", ".xml", ".plist", ".txt", ".json", ".jpg"};
    // Matches anywhere in the name, not just at its end: Map.TXT.bak counts as .txt.
    for (const char* kind : kinds)
        if (lower.find(kind) != std::string::npos) return true;
    return false;
}
