#pragma once
// The files of one save on disk, beside each other in one folder:
//   save.dat                       the save
//   save.dat.bak                   the previous whole save, refreshed by every write
//   save.dat.lock                  advisory lock (flock) held by every writer; never removed
//   save.dat.tmp.<pid>.<n>         one write's temporary file, renamed over the save
//   save.dat.bak.tmp.<pid>.<n>     the same for the backup; leftovers of killed writers of
//                                  either kind are removed by the next writer
//   save.dat.damaged-<UTC time>    a save that could not be read whole, kept for support
// What "whole" means belongs to the caller (GameSaver knows the cipher and the format).
#include <functional>
#include <string>

class SaveFileStore {
public:
    /// True when the bytes read back as a whole save.
    using WholeTest = std::function<bool(const std::string& bytes)>;

    explicit SaveFileStore(std::string path) : mPath(std::move(path)) {}
    const std::string& GetPath() const { return mPath; }
    std::string GetBackupPath() const { return mPath + ".bak"; }
    std::string GetLockPath() const { return mPath + ".lock"; }

    /// The exclusive advisory lock of this save, held while the object lives.
    /// Blocks while another writer (any process) holds it.
    class Lock {
    public:
        explicit Lock(const SaveFileStore& store);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        /// False when the lock file could not be opened or locked (logged).
        bool held() const { return mFd >= 0; }

    private:
        int mFd = -1;
    };

    /// A file's bytes; false when it is missing (errno ENOENT) or cannot be read.
    static bool Read(const std::string& path, std::string& out);

    /// Takes the lock and writes the save: the current file becomes the backup
    /// when isWhole accepts it (a damaged one never replaces a good backup), then
    /// bytes go through a temporary file of their own (fsync, rename). False,
    /// logged, and the save as it was when anything fails.
    bool Write(const std::string& bytes, const WholeTest& isWhole) const;
    /// The same with the lock already held by the caller.
    bool WriteLocked(const std::string& bytes, const WholeTest& isWhole) const;

    /// With the lock held: renames the save to a new "<path>.damaged-<UTC time>[-n]"
    /// that did not exist before (never over another file). The new path, or "" (logged).
    std::string SetAside() const;

private:
    std::string mPath;
};
