#include "data/SaveFileStore.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void syncFolder(const std::string& path)
{
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary files of path left by a writer that died before its rename. Only a
// writer holding the lock creates one, so with the lock held every one found is
// stale. The backup is written through a temporary of its own, so it has them too.
void removeStaleTemporaries(const std::string& path)
{
    const std::string folder = folderOf(path);
    const std::string prefix = nameOf(path) + ".tmp.";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(dir))
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) stale.push_back(e->d_name);
    ::closedir(dir);
    for (const std::string& name : stale)
        ::unlink((folder + "/" + name).c_str());
}

std::string utcStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &parts);
    return buf;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

} // namespace

SaveFileStore::Lock::Lock(const SaveFileStore& store)
{
    const std::string path = store.GetLockPath();
    mFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (mFd < 0) {
        YM_LOG_ERROR("save", "cannot open the lock file %s: %s", path.c_str(), std::strerror(errno));
        return;
    }
    int rc;
    do {
        rc = ::flock(mFd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        YM_LOG_ERROR("save", "cannot lock %s: %s", path.c_str(), std::strerror(errno));
        ::close(mFd);
        mFd = -1;
    }
}

SaveFileStore::Lock::~Lock()
{
    if (mFd >= 0) ::close(mFd); // closing the last descriptor releases the lock
}

bool SaveFileStore::Read(const std::string& path, std::string& out)
{
    out.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false; // errno tells missing from unreadable
    std::vector<unsigned char> bytes;
    if (!engine::FileUtils::readWholeFile(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool SaveFileStore::Write(const std::string& bytes, const WholeTest& isWhole) const
{
    Lock lock(*this);
    if (!lock.held()) {
        YM_LOG_ERROR("save", "save to %s failed: no lock", mPath.c_str());
        return false;
    }
    return WriteLocked(bytes, isWhole);
}

bool SaveFileStore::WriteLocked(const std::string& bytes, const WholeTest& isWhole) const
{
    removeStaleTemporaries(mPath);
    removeStaleTemporaries(GetBackupPath());
    // The file about to be replaced is the previous save: keep it, if it is a good one.
    std::string current, backup;
    if (Read(mPath, current) && isWhole && isWhole(current) &&
        !(Read(GetBackupPath(), backup) && backup == current)) {
        if (!engine::FileUtils::writeFileAtomically(GetBackupPath(), current.data(), current.size()))
            YM_LOG_WARN("save", "cannot refresh the backup %s: %s", GetBackupPath().c_str(),
                        std::strerror(errno));
    }
    if (!engine::FileUtils::writeFileAtomically(mPath, bytes.data(), bytes.size())) {
        YM_LOG_ERROR("save", "save to %s failed: %s; the previous save is kept", mPath.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

std::string SaveFileStore::SetAside() const
{
    const std::string base = mPath + ".damaged-" + utcStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        // A hard link fails rather than replace an existing name; where links are
        // not supported, fall back to a rename onto a name checked to be free
        // (every cooperating writer holds the lock, so nothing races the check).
        if (::link(mPath.c_str(), candidate.c_str()) == 0) {
            ::unlink(mPath.c_str());
            syncFolder(mPath);
            return candidate;
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT) break;
        if (exists(candidate)) continue;
        if (::rename(mPath.c_str(), candidate.c_str()) == 0) {
            syncFolder(mPath);
            return candidate;
        }
        break;
    }
    YM_LOG_ERROR("save", "cannot move the damaged save %s aside: %s", mPath.c_str(), std::strerror(errno));
    return "";
}
