#include "data/GameSaver.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "data/GameConfig.h"
#include "data/MiniJson.h"
#include "data/OOFormArray.h"
#include "data/RepeatingXor.h"
#include "data/SaveFileCheck.h"
#include "data/SaveFileStore.h"
#include "data/SaveFileText.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/FileUtils.h"

using engine::Value;

GameSaver* GameSaver::mInstance = nullptr;
const char* const GameSaver::kDefaultSaveKey = "inhboewcwbx";

namespace {
const Value* lookup(const engine::ValueMap& m, const std::string& key)
{
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

// Numbers read from a file may lie outside int or float range.
int clampToInt(double v)
{
    // Casting nan or an out-of-range double to int is undefined in C++, so both are settled before
    // the cast: 3e9 becomes 2147483647.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}
} // namespace

GameSaver* GameSaver::getInstance()
{
    // The setting is read once, at the first call; a later change of SaveKey does not reach this
    // store.
    if (!mInstance) mInstance = new GameSaver(GameConfig::getInstance()->Get("SaveKey", kDefaultSaveKey));
    return mInstance;
}

// The key must have a length: CheckFileBytes compares a bad byte's offset with it, and no offset
// is below 0.
GameSaver::GameSaver(const std::string& cipherKey)
    : mCipherKey(cipherKey.empty() ? kDefaultSaveKey : cipherKey)
{
}

GameSaver::~GameSaver() = default;

void GameSaver::WriteInBackground()
{
    if (mWriter) return;
    // Only const members on the writer's thread: the bytes come sealed and the key never changes.
    const GameSaver* self = this;
    mWriter = std::make_unique<engine::BackgroundFileWriter>(
        [self](const std::string& path, const std::string& bytes) {
            return self->WriteSaveFile(path, bytes);
        },
        "the saves");
    // A platform without threads: every save is written in its call, as before.
    if (!mWriter->hasThread()) mWriter.reset();
}

bool GameSaver::FlushSaves()
{
    return mWriter ? mWriter->flush() : true;
}

void GameSaver::SetString(const std::string& key, const std::string& value, bool overwrite)
{
    auto it = mDictionary.find(key);
    if (it == mDictionary.end()) {
        mDictionary.emplace(key, Value(value));
    } else if (overwrite) {
        // In place: the gold changes with every coin that arrives.
        it->second.setString(value);
    }
}

void GameSaver::SetInt(const std::string& key, int value, bool overwrite)
{
    SetString(key, engine::format("%d", value), overwrite);
}

void GameSaver::SetFloat(const std::string& key, float value, bool overwrite)
{
    // Six decimals are kept, so 0.0000001 is stored as 0.000000.
    SetString(key, engine::format("%f", static_cast<double>(value)), overwrite);
}

void GameSaver::SetBool(const std::string& key, bool value, bool overwrite)
{
    SetString(key, value ? "true" : "false", overwrite);
}

std::string GameSaver::GetString(const std::string& key, const std::string& defaultValue) const
{
    const Value* v = lookup(mDictionary, key);
    return v ? v->asString() : defaultValue;
}

int GameSaver::GetInt(const std::string& key, int defaultValue) const
{
    const Value* v = lookup(mDictionary, key);
    if (!v) return defaultValue;
    // Text is what the setters leave behind; the version entry of InitGame is an example of a
    // native number.
    if (v->getType() == Value::Type::STRING) return OOFormArray::ToInt(v->asString());
    return v->isNumber() ? clampToInt(v->asDouble()) : v->asInt();
}

float GameSaver::GetFloat(const std::string& key, float defaultValue) const
{
    const Value* v = lookup(mDictionary, key);
    if (!v) return defaultValue;
    if (v->getType() == Value::Type::STRING) return OOFormArray::ToFloat(v->asString());
    double d = v->asDouble();
    if (d > FLT_MAX) return FLT_MAX;
    if (d < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(d);
}

bool GameSaver::GetBool(const std::string& key, bool defaultValue) const
{
    const Value* v = lookup(mDictionary, key);
    if (!v) return defaultValue;
    switch (v->getType()) {
    case Value::Type::STRING:
        return OOFormArray::ToBool(v->asString());
    case Value::Type::BOOLEAN:
        return v->asBool();
    default:
        // Only a number equal to 0 reads as false here; a value that is not a number counts as
        // true by being present.
        return v->isNumber() ? v->asDouble() != 0.0 : true;
    }
}

std::string GameSaver::GetSavePath() const
{
    return engine::FileUtils::getInstance()->getWritablePath() + "save.dat";
}

std::string GameSaver::GetBackupPath() const
{
    return SaveFileStore(GetSavePath()).GetBackupPath();
}

void GameSaver::Encypt(unsigned char* bytes, long length) const
{
    RepeatingXor(bytes, length, mCipherKey);
}

std::string GameSaver::DecodeFileBytes(std::string bytes) const
{
    if (useEncrypt()) Encypt(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<long>(bytes.size()));
    return bytes;
}

std::string GameSaver::EncodeFileBytes(std::string text) const
{
    // XOR with the same key from the same start undoes itself, so one routine serves both
    // directions.
    return DecodeFileBytes(std::move(text));
}

void GameSaver::InitGame()
{
    mDictionary["mSaveVersion"] = Value(1);
}

GameSaver::FileCheck GameSaver::CheckFileBytes(const std::string& bytes) const
{
    using Verdict = FileCheck::Verdict;
    using Status = SaveFileText::Check::Status;
    FileCheck result;
    if (bytes.empty()) {
        result.why = "the file is empty";
        return result;
    }
    // What a file system can leave after a crash: the right length, never written.
    if (bytes.find_first_not_of('\0') == std::string::npos) {
        result.why = engine::format("all of its %zu bytes are zero", bytes.size());
        return result;
    }
    const std::string text = DecodeFileBytes(bytes);
    const SaveFileText::Check check = SaveFileText::CheckText(text);
    switch (check.status) {
    case Status::Whole: {
        result.dictionary = std::move(MiniJson::jsonDecode(text).asValueMap());
        // A text that reads whole may still have changed since it was written.
        const SaveFileCheck::Result sealed = SaveFileCheck::Verify(result.dictionary);
        if (sealed == SaveFileCheck::Result::Matches || sealed == SaveFileCheck::Result::Old) {
            result.verdict = Verdict::Whole;
            return result;
        }
        result.why = SaveFileCheck::Describe(sealed, result.dictionary);
        result.dictionary.clear();
        return result;
    }
    case Status::Empty:
        result.why = "it holds no text";
        return result;
    case Status::CutShort:
        result.why =
            engine::format("it is cut short: its %zu bytes end before the save is complete", bytes.size());
        return result;
    case Status::NotObject:
        result.verdict = Verdict::NotASave;
        result.why = "it deciphers to JSON that is not a save (not an object)";
        return result;
    case Status::BadByte:
        break;
    }
    // Within the first turn of the key, a wrong byte means the key does not fit
    // (a save's first bytes are always the same few characters); further on, it
    // is a save garbled from there (two writes mixed, a damaged medium).
    if (check.offset < mCipherKey.size()) {
        result.verdict = Verdict::NotASave;
        result.why =
            "its first bytes do not decipher to the start of a save (another SaveKey, or not a save file)";
    } else {
        result.why = engine::format("it is garbled from byte %zu of %zu on", check.offset, bytes.size());
    }
    return result;
}

bool GameSaver::IsWholeFile(const std::string& bytes) const
{
    return CheckFileBytes(bytes).verdict == FileCheck::Verdict::Whole;
}

std::string GameSaver::EncodeDictionary(engine::ValueMap& dictionary) const
{
    if (!SaveFileCheck::Seal(dictionary)) return "";
    std::string text = MiniJson::jsonEncode(dictionary);
    return text.empty() ? text : EncodeFileBytes(std::move(text));
}

bool GameSaver::WriteSaveFile(const std::string& path, const std::string& bytes) const
{
    // The store knows nothing of the cipher, so it gets this check to decide whether the current
    // file is fit to become the backup.
    return SaveFileStore(path).Write(bytes, [this](const std::string& b) { return IsWholeFile(b); });
}

void GameSaver::Take(engine::ValueMap dictionary)
{
    mDictionary = std::move(dictionary);
    // A save holding just {} is whole but has no version entry, so one is added.
    if (mDictionary.empty()) InitGame();
}

void GameSaver::ReadGame()
{
    FlushSaves(); // what this store saved last is what it reads
    const std::string path = GetSavePath();
    std::string bytes;
    FileCheck check;
    if (!SaveFileStore::Read(path, bytes)) {
        if (errno == ENOENT) { // a new player
            InitGame();
            return;
        }
        // There, but unreadable: treated like any save that does not read whole.
        check.why = engine::format("it cannot be read (%s)", std::strerror(errno));
        Recover(bytes, std::move(check));
        return;
    }
    check = CheckFileBytes(bytes);
    if (check.verdict == FileCheck::Verdict::Whole) {
        Take(std::move(check.dictionary));
        return;
    }
    Recover(bytes, std::move(check));
}

void GameSaver::Recover(const std::string& bytes, FileCheck check)
{
    SaveFileStore store(GetSavePath());
    const std::string& path = store.GetPath();
    // Under the lock, so that no writer replaces the file between the look and the move.
    SaveFileStore::Lock lock(store);
    std::string now;
    const bool readable = SaveFileStore::Read(path, now);
    // A file that exists but cannot be read still counts as present, so it is moved aside as well.
    const bool present = readable || errno != ENOENT;
    if (readable && now != bytes) {
        FileCheck again = CheckFileBytes(now);
        if (again.verdict == FileCheck::Verdict::Whole) { // another writer saved meanwhile
            Take(std::move(again.dictionary));
            return;
        }
        // The log has to describe the file that is about to be set aside, which is no longer the
        // one ReadGame looked at.
        check = std::move(again);
    }
    // Never let the next save overwrite it: support may still get the progress out.
    const std::string aside = present ? store.SetAside() : "";
    const std::string kept = !present        ? std::string("It was moved away meanwhile")
                             : aside.empty() ? std::string("Left in place (it could not be moved aside)")
                                             : "Kept as " + aside;

    std::string backupBytes;
    FileCheck backup;
    if (SaveFileStore::Read(store.GetBackupPath(), backupBytes)) backup = CheckFileBytes(backupBytes);
    if (backup.verdict == FileCheck::Verdict::Whole) {
        // The backup's progress is taken even if the write below fails. That write happens only
        // when the save path is free; a damaged file that could not be moved is not overwritten.
        // WriteLocked is used because this function already holds the lock.
        Take(std::move(backup.dictionary));
        // Put the backup back as the save (the backup itself stays as it is).
        if (!aside.empty() || !present) store.WriteLocked(backupBytes, nullptr);
        YM_LOG_ERROR("save", "%s cannot be read whole: %s. %s; loaded the backup %s", path.c_str(),
                     check.why.c_str(), kept.c_str(), store.GetBackupPath().c_str());
        return;
    }
    InitGame();
    YM_LOG_ERROR("save", "%s cannot be read whole: %s. %s; no whole backup, starting from the defaults",
                 path.c_str(), check.why.c_str(), kept.c_str());
}

bool GameSaver::SaveGame()
{
    std::string bytes = EncodeDictionary(mDictionary);
    if (bytes.empty()) {
        YM_LOG_ERROR("save", "save to %s failed: a value has no JSON form; the previous save is kept",
                     GetSavePath().c_str());
        return false;
    }
    if (mWriter) {
        // The path too is taken now: a writable folder changed later does not move this save.
        mWriter->post(GetSavePath(), std::move(bytes));
        return true;
    }
    return WriteSaveFile(GetSavePath(), bytes);
}
