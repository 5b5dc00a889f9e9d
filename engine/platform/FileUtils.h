#pragma once
// File access: resource root, search paths, whole-file reads and the writable
// directory. The game may install a replacement (its deciphering reader)
// with setInstance; every image, sheet, skeleton, table and scene read goes
// through getDataFromFile or getFileData, which are the overridable reads.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Data.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    /// Replaces the process-wide file access (takes ownership). The new object
    /// inherits the resource root, search paths and writable path of the old one.
    static void setInstance(std::unique_ptr<FileUtils> replacement);
    /// Bumped by every setInstance: what one reader could not read, another may.
    static unsigned instanceGeneration();

    FileUtils();
    virtual ~FileUtils();

    /// Folder that relative search paths and file names are resolved against.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return mResourceRoot; }

    /// Appends a search path (relative to the resource root unless absolute).
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return mSearchPaths; }

    /// Absolute path of an existing file: tried as given (absolute), then in each
    /// search path in order, then against the resource root. "" when not found, and
    /// for a relative name with a ".." segment (names from data stay inside the tree).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    /// Whole file as bytes; the null Data when missing or empty.
    virtual Data getDataFromFile(const std::string& filename);
    /// Whole file into a new malloc'd buffer (caller frees) with its length, or null.
    virtual unsigned char* getFileData(const std::string& filename, const char* mode, size_t* size);
    /// Whole file as text; never deciphered by a replacement reader.
    virtual std::string getStringFromFile(const std::string& filename);

    /// Directory for saves and the key-value store, with a trailing '/'.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    /// Largest file a whole-file read takes (64 MiB; the biggest shipped resource is under 1 MiB).
    /// A larger one is refused with an error log line before anything is read.
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;

    /// Writes bytes to a path atomically: a temporary file of this write's own in the same
    /// folder ("<path>.tmp.<pid>.<n>"), fsync, rename. False (errno set) when anything fails.
    static bool writeFileAtomically(const std::string& path, const void* bytes, size_t size);
    /// Removes the temporaries of path ("<path>.tmp.<pid>.<n>") whose writer process has ended: a
    /// writer killed between its write and its rename leaves one. Those of live processes (this one
    /// included) are kept, as they may be writing; returns how many were removed.
    static int removeTemporariesOfEndedWriters(const std::string& path);
    /// Called (on the writing thread) after every write above has reached its file: a host whose
    /// files live in memory until it copies them to lasting storage (a page) learns what to copy.
    using WrittenHook = void (*)(const std::string& path);
    static void setWrittenHook(WrittenHook hook);
    /// Whole file into out; false when it cannot be opened or read, or is above kMaxFileBytes.
    static bool readWholeFile(const std::string& path, std::vector<unsigned char>& out, bool asText = false);
    static bool isAbsolutePath(const std::string& path);

protected:
    std::string mResourceRoot;
    std::vector<std::string> mSearchPaths;
    std::string mWritablePath;
};

} // namespace engine
