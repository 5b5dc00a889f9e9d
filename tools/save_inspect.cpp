// Save-file inspector for support and debugging: deciphers a "save.dat" to
// readable JSON and enciphers edited JSON back, with the game's own codec,
// cipher and settings (the SaveKey line of res/GameConfig.ini under --root).
// It writes a save the way the game does (lock, own temporary file, backup),
// so it is safe to run while the game is running, and seals it with a fresh
// integrity check (the check shown by decode is recomputed on encode).
//
//   kestrafin_save_inspect decode SAVE.dat [OUT.json] [--backup] [--root DIR] [--key KEY]
//   kestrafin_save_inspect encode IN.json SAVE.dat   [--root DIR] [--key KEY]
//
// --backup decodes the backup beside SAVE.dat ("SAVE.dat.bak", the previous
// whole save) instead; it also finds it from a damaged save the game kept aside
// ("SAVE.dat.damaged-<time>").
#include <cstdio>
#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameSaver.h"
#include "data/MiniJson.h"
#include "data/SaveFileStore.h"
#include "data/SaveFileText.h"
#include "engine/platform/FileUtils.h"

namespace {

int usage()
{
    std::fprintf(
        stderr,
        "usage: kestrafin_save_inspect decode SAVE.dat [OUT.json] [--backup] [--root DIR] [--key KEY]\n"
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

/// The backup of a save, also when given a damaged save kept aside beside it.
std::string backupOf(const std::string& path)
{
    size_t damaged = path.rfind(".damaged-");
    return SaveFileStore(damaged == std::string::npos ? path : path.substr(0, damaged)).GetBackupPath();
}

/// One sentence on what the backup holds, for a save that cannot be shown.
std::string backupNote(const GameSaver& saver, const std::string& path)
{
    const std::string backup = backupOf(path);
    std::string bytes;
    if (!readAll(backup, bytes)) return "There is no backup (" + backup + ").";
    GameSaver::FileCheck check = saver.CheckFileBytes(bytes);
    if (check.verdict == GameSaver::FileCheck::Verdict::Whole)
        return "Its backup " + backup + " holds a whole save: decode it with --backup.";
    return "Its backup " + backup + " cannot be read either: " + check.why + ".";
}

int decode(const GameSaver& saver, const std::string& given, const std::string* out, bool backup)
{
    const std::string path = backup ? backupOf(given) : given;
    std::string bytes;
    if (!readAll(path, bytes)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    GameSaver::FileCheck check = saver.CheckFileBytes(bytes);
    switch (check.verdict) {
    case GameSaver::FileCheck::Verdict::Whole:
        break;
    case GameSaver::FileCheck::Verdict::Damaged:
        std::fprintf(stderr, "%s is damaged: %s.\n%s\n", path.c_str(), check.why.c_str(),
                     backup ? "" : backupNote(saver, path).c_str());
        return 1;
    case GameSaver::FileCheck::Verdict::NotASave:
        std::fprintf(stderr, "%s does not hold a save written with this key: %s.\n", path.c_str(),
                     check.why.c_str());
        return 1;
    }
    std::string text = SaveFileText::ToReadable(check.dictionary);
    if (!out) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (!engine::FileUtils::writeFileAtomically(*out, text.data(), text.size())) {
        std::fprintf(stderr, "cannot write %s\n", out->c_str());
        return 1;
    }
    return 0;
}

int encode(const GameSaver& saver, const std::string& in, const std::string& save)
{
    std::string text;
    if (!readAll(in, text)) {
        std::fprintf(stderr, "cannot read %s\n", in.c_str());
        return 1;
    }
    engine::ValueMap dictionary;
    if (!SaveFileText::FromReadable(text, dictionary)) {
        std::fprintf(stderr, "%s is not a JSON object with members (near: %s)\n", in.c_str(),
                     MiniJson::getLastErrorSnippet().c_str());
        return 1;
    }
    // Written with a fresh integrity check: whatever check the edited text holds is stale.
    const std::string bytes = saver.EncodeDictionary(dictionary);
    if (bytes.empty()) {
        std::fprintf(stderr, "%s holds values that cannot be saved\n", in.c_str());
        return 1;
    }
    if (!saver.WriteSaveFile(save, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", save.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    std::string root, key;
    bool backup = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--root" || a == "--key") && i + 1 < argc) {
            (a == "--root" ? root : key) = argv[++i];
        } else if (a == "--backup") {
            backup = true;
        } else {
            args.push_back(a);
        }
    }
    if (args.size() < 2) return usage();
    if (!root.empty()) engine::FileUtils::getInstance()->setResourceRoot(root);
    if (key.empty()) key = GameConfig::getInstance()->Get("SaveKey", GameSaver::kDefaultSaveKey);
    GameSaver saver(key);

    if (args[0] == "decode") return decode(saver, args[1], args.size() >= 3 ? &args[2] : nullptr, backup);
    if (args[0] == "encode" && args.size() >= 3 && !backup) return encode(saver, args[1], args[2]);
    return usage();
}
