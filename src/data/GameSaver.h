#pragma once
// The player's saved state: one flat dictionary of text keys, kept in
// "save.dat" in the writable directory as JSON text enciphered with a
// repeating-key XOR from the file's first byte. Nothing is written until
// SaveGame. The files beside the save (backup, lock, temporaries, damaged
// saves kept aside) are described in SaveFileStore.h.
#include <memory>
#include <string>

#include "engine/core/Value.h"

namespace engine {
class BackgroundFileWriter;
}

class GameSaver {
public:
    /// The process-wide store, keyed with the "SaveKey" setting (or the built-in key).
    static GameSaver* getInstance();
    static GameSaver* mInstance;
    static const char* const kDefaultSaveKey;

    /// A store with its own cipher key (an empty key falls back to the built-in one).
    explicit GameSaver(const std::string& cipherKey);
    /// Waits for the saves still being written in the background.
    ~GameSaver();
    GameSaver(const GameSaver&) = delete;
    GameSaver& operator=(const GameSaver&) = delete;

    void SetString(const std::string& key, const std::string& value, bool overwrite);
    void SetInt(const std::string& key, int value, bool overwrite);
    void SetFloat(const std::string& key, float value, bool overwrite);
    void SetBool(const std::string& key, bool value, bool overwrite);

    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    int GetInt(const std::string& key, int defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    bool GetBool(const std::string& key, bool defaultValue) const;

    /// Loads the save file. A missing file lays down the version entry. A file that
    /// does not read whole (damaged, cut short, another key) is moved aside under a
    /// new name, logged, and the backup is loaded (and put back as the save) when it
    /// reads whole; otherwise the dictionary stays as it was with the version entry.
    void ReadGame();
    /// Seals the dictionary with its check and writes it under the save's lock: the current file, when whole,
    /// becomes "save.dat.bak", then a temporary file of this write's own is synced
    /// and renamed over "save.dat". False (logged, old file untouched) on any failure.
    /// Writing in the background, the sealed bytes are handed to the writer and the
    /// result is true once they are (a failed write is logged by the writer).
    bool SaveGame();
    /// From now on SaveGame seals the dictionary on the caller's thread and leaves
    /// the writing to a thread of this store (engine/platform/BackgroundFileWriter.h). Once is enough.
    void WriteInBackground();
    bool WritesInBackground() const { return mWriter != nullptr; }
    /// Blocks until every save handed to the writer is on disk or has failed; true
    /// when none failed since the last call. At once without a writer. Before the
    /// app goes to the background and at exit, and before anything reads the file.
    bool FlushSaves();
    /// Stores the number 1 under "mSaveVersion".
    void InitGame();

    std::string GetSavePath() const;
    /// The previous whole save, beside the save.
    std::string GetBackupPath() const;
    bool useEncrypt() const { return true; }
    /// XORs length bytes in place with the cipher key from key index 0.
    void Encypt(unsigned char* bytes, long length) const;

    /// The file's bytes turned into the JSON text they hold (deciphered when enciphered).
    std::string DecodeFileBytes(std::string bytes) const;
    /// JSON text turned into the bytes of a save file, as it is (no check added).
    std::string EncodeFileBytes(std::string text) const;
    /// The bytes of a save file for the dictionary, which first gets the current
    /// version and its integrity check (SaveFileCheck.h); "" when a value has no JSON form.
    std::string EncodeDictionary(engine::ValueMap& dictionary) const;

    /// What a save file's bytes hold, read with this store's key.
    struct FileCheck {
        enum class Verdict {
            Whole,   ///< deciphers to one complete JSON object whose check fits (or an old save without one)
            Damaged, ///< a save that is cut short, garbled, empty or fails its check
            NotASave ///< does not decipher to a save at all: another key, or another kind of file
        };
        Verdict verdict = Verdict::Damaged;
        std::string why;             ///< plain words for a log line or the inspector; "" when whole
        engine::ValueMap dictionary; ///< the decoded save when whole
    };
    FileCheck CheckFileBytes(const std::string& bytes) const;
    /// Writes bytes as the save file at path by the rules of SaveGame (lock, own
    /// temporary file, backup of the previous whole save). The inspector uses it too.
    bool WriteSaveFile(const std::string& path, const std::string& bytes) const;

    engine::ValueMap& GetDictionary() { return mDictionary; }
    const std::string& GetCipherKey() const { return mCipherKey; }

private:
    bool IsWholeFile(const std::string& bytes) const;
    /// The dictionary read from a whole file takes the place of the old one.
    void Take(engine::ValueMap dictionary);
    /// ReadGame's way out of a save that does not read whole.
    void Recover(const std::string& bytes, FileCheck check);

    engine::ValueMap mDictionary;
    std::string mCipherKey; ///< never changes, so the writer's thread reads it freely
    std::unique_ptr<engine::BackgroundFileWriter> mWriter;
};
