// Save-file inspector for support and debugging: deciphers a "save.dat" to
// readable JSON and enciphers edited JSON back, with the game's own codec,
// cipher and settings (the SaveKey line of res/GameConfig.ini under --root).
//
//   kestrafin_save_inspect decode SAVE.dat [OUT.json] [--root DIR] [--key KEY]
//   kestrafin_save_inspect encode IN.json SAVE.dat   [--root DIR] [--key KEY]
#include <cstdio>
#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameSaver.h"
#include "data/MiniJson.h"
#include "data/SaveFileText.h"
#include "engine/platform/FileUtils.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: kestrafin_save_inspect decode SAVE.dat [OUT.json] [--root DIR] [--key KEY]\n"
                         "       kestrafin_save_inspect encode IN.json SAVE.dat [--root DIR] [--key KEY]\n");
    return 2;
}

bool readAll(const std::string& path, std::string& out)
{
    std::vector<unsigned char> bytes;
    if (!engine::FileUtils::readWholeFile(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    std::string root, key;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--root" || a == "--key") && i + 1 < argc) {
            (a == "--root" ? root : key) = argv[++i];
        } else {
            args.push_back(a);
        }
    }
    if (args.size() < 2) return usage();
    if (!root.empty()) engine::FileUtils::getInstance()->setResourceRoot(root);
    if (key.empty()) key = GameConfig::getInstance()->Get("SaveKey", GameSaver::kDefaultSaveKey);
    GameSaver saver(key);

    if (args[0] == "decode") {
        std::string bytes;
        if (!readAll(args[1], bytes)) {
            std::fprintf(stderr, "cannot read %s\n", args[1].c_str());
            return 1;
        }
        engine::ValueMap dictionary;
        if (!SaveFileText::FromReadable(saver.DecodeFileBytes(bytes), dictionary)) {
            std::fprintf(stderr, "%s does not hold a save written with this key\n", args[1].c_str());
            return 1;
        }
        std::string text = SaveFileText::ToReadable(dictionary);
        if (args.size() < 3) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            return 0;
        }
        if (!engine::FileUtils::writeFileAtomically(args[2], text.data(), text.size())) {
            std::fprintf(stderr, "cannot write %s\n", args[2].c_str());
            return 1;
        }
        return 0;
    }
    if (args[0] == "encode" && args.size() >= 3) {
        std::string text;
        if (!readAll(args[1], text)) {
            std::fprintf(stderr, "cannot read %s\n", args[1].c_str());
            return 1;
        }
        engine::ValueMap dictionary;
        if (!SaveFileText::FromReadable(text, dictionary)) {
            std::fprintf(stderr, "%s is not a JSON object with members (near: %s)\n", args[1].c_str(),
                         MiniJson::getLastErrorSnippet().c_str());
            return 1;
        }
        std::string json = MiniJson::jsonEncode(dictionary);
        if (json.empty()) {
            std::fprintf(stderr, "%s holds values that cannot be saved\n", args[1].c_str());
            return 1;
        }
        std::string bytes = saver.EncodeFileBytes(json);
        if (!engine::FileUtils::writeFileAtomically(args[2], bytes.data(), bytes.size())) {
            std::fprintf(stderr, "cannot write %s\n", args[2].c_str());
            return 1;
        }
        return 0;
    }
    return usage();
}
