#pragma once
// Persistent text key-value store in the writable directory. Writes stay in
// memory until flush(), which hands the whole file to a writer thread; the
// writer replaces the file atomically, so an interrupted write leaves the
// previous contents intact, and the frame that flushes never waits for the disk.
#include <map>
#include <memory>
#include <string>

namespace engine {

class BackgroundFileWriter;

class UserDefault {
public:
    static UserDefault* getInstance();
    /// Forgets the in-memory state; the next getInstance() reloads from disk (tests).
    static void destroyInstance();
    /// File name inside the writable directory.
    static void setFileName(const std::string& name);
    static std::string getFilePath();
    /// Blocks until every flush so far is on disk or has failed; true when none
    /// failed since the last call. Before the app goes to the background, at exit,
    /// and before anything but the store reads the file.
    static bool waitForWrites();
    /// Writes what is still waiting.
    ~UserDefault();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    bool hasKey(const std::string& key) const { return mValues.count(key) != 0; }
    void deleteValueForKey(const std::string& key);
    /// Hands everything to the writer and returns at once (true). Where no thread
    /// can run it is written in the call: false when the file could not be replaced.
    bool flush();

    /// Text form of the whole store (also the file's contents).
    static std::string serialize(const std::map<std::string, std::string>& values);
    /// Reads the file form; false (and what was readable) on malformed text.
    static bool parse(const std::string& text, std::map<std::string, std::string>& out);

private:
    UserDefault();
    std::map<std::string, std::string> mValues;
    std::unique_ptr<BackgroundFileWriter> mWriter; ///< made by the first flush
};

} // namespace engine
