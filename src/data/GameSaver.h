#pragma once
// The player's saved state: one flat dictionary of text keys, kept in
// "save.dat" in the writable directory as JSON text enciphered with a
// repeating-key XOR from the file's first byte. Nothing is written until
// SaveGame, and SaveGame never loses the previous file.
#include <string>

#include "engine/core/Value.h"

class GameSaver {
public:
    /// The process-wide store, keyed with the "SaveKey" setting (or the built-in key).
    static GameSaver* getInstance();
    static GameSaver* mInstance;
    static const char* const kDefaultSaveKey;

    /// A store with its own cipher key (an empty key falls back to the built-in one).
    explicit GameSaver(const std::string& cipherKey);

    void SetString(const std::string& key, const std::string& value, bool overwrite);
    void SetInt(const std::string& key, int value, bool overwrite);
    void SetFloat(const std::string& key, float value, bool overwrite);
    void SetBool(const std::string& key, bool value, bool overwrite);

    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    int GetInt(const std::string& key, int defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    bool GetBool(const std::string& key, bool defaultValue) const;

    /// Loads the save file; a missing, empty, damaged or foreign file leaves the
    /// dictionary as it was and lays down the version entry.
    void ReadGame();
    /// Writes the dictionary: a temporary file beside "save.dat", flushed and
    /// renamed over it. False (and the old file untouched) when anything fails.
    bool SaveGame();
    /// Stores the number 1 under "mSaveVersion".
    void InitGame();

    std::string GetSavePath() const;
    bool useEncrypt() const { return true; }
    /// XORs length bytes in place with the cipher key from key index 0.
    void Encypt(unsigned char* bytes, long length) const;

    /// The file's bytes turned into the JSON text they hold (deciphered when enciphered).
    std::string DecodeFileBytes(std::string bytes) const;
    /// JSON text turned into the bytes of a save file.
    std::string EncodeFileBytes(std::string text) const;

    engine::ValueMap& GetDictionary() { return mDictionary; }
    const std::string& GetCipherKey() const { return mCipherKey; }

private:
    engine::ValueMap mDictionary;
    std::string mCipherKey;
};
