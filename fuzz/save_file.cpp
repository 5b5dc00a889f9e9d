// Reads arbitrary bytes as "save.dat" and lays down a profile over them:
// reading, every typed getter and encoding the result may not crash, and
// the result must always be encodable again. A text the strict check calls
// whole must be one the game's lenient codec reads as an object, without error;
// a file taken as a save has a matching check or none (a save from before the
// check); and what the profile then saves reads back as a whole save.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "data/MiniJson.h"
#include "data/SaveFileCheck.h"
#include "data/SaveFileText.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = [] {
        std::string d = "/tmp/kestrafin_fuzz_save_" + std::to_string(::getpid()) + "/";
        engine::FileUtils::getInstance()->setWritablePath(d);
        // Most inputs are damaged saves: each would log a line.
        engine::log::setSink([](engine::log::Level, const char*, const std::string&) {});
        return d;
    }();
    // Damaged saves are kept aside under new names: start every input from an empty folder.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove(e.path(), ec);
    GameSaver saver(GameSaver::kDefaultSaveKey);
    {
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        const std::string text = saver.DecodeFileBytes(bytes);
        if (SaveFileText::CheckText(text).whole()) {
            engine::Value v = MiniJson::jsonDecode(text);
            if (v.getType() != engine::Value::Type::MAP || !MiniJson::lastDecodeSuccessful()) std::abort();
        }
    }
    {
        GameSaver::FileCheck check =
            saver.CheckFileBytes(std::string(reinterpret_cast<const char*>(data), size));
        if (check.verdict == GameSaver::FileCheck::Verdict::Whole) {
            SaveFileCheck::Result sealed = SaveFileCheck::Verify(check.dictionary);
            if (sealed != SaveFileCheck::Result::Matches && sealed != SaveFileCheck::Result::Old)
                std::abort();
        } else if (check.why.empty()) {
            std::abort(); // refused without a reason to log
        }
    }
    {
        FILE* f = std::fopen(saver.GetSavePath().c_str(), "wb");
        if (!f) return 0;
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    GameDataCenter profile(&saver);
    profile.ReadData();
    for (const auto& entry : saver.GetDictionary()) {
        saver.GetInt(entry.first, 0);
        saver.GetFloat(entry.first, 0);
        saver.GetBool(entry.first, false);
        saver.GetString(entry.first, "");
    }
    profile.getEnquipWeaponList();
    profile.getRollGameItems();
    profile.addGold(profile.getGold());
    profile.addWeaponLevel(102, 1);
    profile.addPkgObjCount(51, 1);
    // What a save would write, without the flush to disk on every input.
    std::string json = MiniJson::jsonEncode(saver.GetDictionary());
    if (json.empty() || saver.DecodeFileBytes(saver.EncodeFileBytes(json)) != json) std::abort();
    engine::ValueMap sealed = saver.GetDictionary();
    const std::string bytes = saver.EncodeDictionary(sealed);
    if (bytes.empty() || saver.CheckFileBytes(bytes).verdict != GameSaver::FileCheck::Verdict::Whole)
        std::abort();
    return 0;
}
