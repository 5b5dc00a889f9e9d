#include "data/GameSaver.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "data/GameConfig.h"
#include "data/MiniJson.h"
#include "data/OOFormArray.h"
#include "data/RepeatingXor.h"
#include "engine/core/StringUtils.h"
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
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}
} // namespace

GameSaver* GameSaver::getInstance()
{
    if (!mInstance) mInstance = new GameSaver(GameConfig::getInstance()->Get("SaveKey", kDefaultSaveKey));
    return mInstance;
}

GameSaver::GameSaver(const std::string& cipherKey)
    : mCipherKey(cipherKey.empty() ? kDefaultSaveKey : cipherKey)
{
}

void GameSaver::SetString(const std::string& key, const std::string& value, bool overwrite)
{
    if (!overwrite && mDictionary.count(key)) return;
    mDictionary[key] = Value(value);
}

void GameSaver::SetInt(const std::string& key, int value, bool overwrite)
{
    SetString(key, engine::format("%d", value), overwrite);
}

void GameSaver::SetFloat(const std::string& key, float value, bool overwrite)
{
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
        return v->isNumber() ? v->asDouble() != 0.0 : true;
    }
}

std::string GameSaver::GetSavePath() const
{
    return engine::FileUtils::getInstance()->getWritablePath() + "save.dat";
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
    return DecodeFileBytes(std::move(text));
}

void GameSaver::InitGame()
{
    mDictionary["mSaveVersion"] = Value(1);
}

void GameSaver::ReadGame()
{
    std::vector<unsigned char> bytes;
    if (!engine::FileUtils::readWholeFile(GetSavePath(), bytes)) {
        InitGame();
        return;
    }
    std::string text = DecodeFileBytes(std::string(bytes.begin(), bytes.end()));
    Value decoded = MiniJson::jsonDecode(text);
    if (decoded.getType() != Value::Type::MAP) {
        InitGame();
        return;
    }
    mDictionary = std::move(decoded.asValueMap());
    if (mDictionary.empty()) InitGame();
}

bool GameSaver::SaveGame()
{
    std::string text = MiniJson::jsonEncode(mDictionary);
    if (text.empty()) return false;
    std::string bytes = EncodeFileBytes(std::move(text));
    return engine::FileUtils::writeFileAtomically(GetSavePath(), bytes.data(), bytes.size());
}
