/*
 * Finds resource files by name, reads them whole, and replaces files so that a reader sees the old
 * or the new content but never a half-written one. The reading methods resolve names through
 * fullPathForFilename() and load through readWholeFile(). Lookups depend on mResourceRoot and
 * mSearchPaths, which setInstance() carries over to a replacement. Writing takes a plain path and
 * does no lookup.
 */
#include "engine/platform/FileUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<FileUtils>& slot()
{
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Follows symbolic links; a directory, a device or a missing file gives false.
bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string currentDir()
{
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) return withSlash(buf);
    return "./";
}
} // namespace

FileUtils* FileUtils::getInstance()
{
    auto& s = slot();
    if (!s) s = std::make_unique<FileUtils>();
    return s.get();
}

namespace {
// Counts replacements only: neither the first lazy creation nor a null passed to setInstance()
// changes it.
unsigned gInstanceGeneration = 0;
}

unsigned FileUtils::instanceGeneration()
{
    return gInstanceGeneration;
}

void FileUtils::setInstance(std::unique_ptr<FileUtils> replacement)
{
    auto& s = slot();
    if (!replacement) return;
    ++gInstanceGeneration;
    if (s) {
        // Copied before the old instance is destroyed below, so a replacement finds the same
        // files. Pointers got earlier from getInstance() are dead after this call.
        replacement->mResourceRoot = s->mResourceRoot;
        replacement->mSearchPaths = s->mSearchPaths;
        replacement->mWritablePath = s->mWritablePath;
    }
    s = std::move(replacement);
}

FileUtils::FileUtils() : mResourceRoot(currentDir()) {}
FileUtils::~FileUtils() = default;

bool FileUtils::isAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

void FileUtils::setResourceRoot(const std::string& dir)
{
    // A relative dir is fixed against the current directory at the time of the call: "res" under
    // /app becomes "/app/res/", and a later change of directory does not move it.
    mResourceRoot = dir.empty() ? currentDir() : withSlash(isAbsolutePath(dir) ? dir : currentDir() + dir);
}

void FileUtils::addSearchPath(const std::string& path)
{
    // Resolved against the root as it is now, so the resource root has to be set first; changing
    // it later leaves the stored paths alone.
    std::string full = isAbsolutePath(path) ? path : mResourceRoot + path;
    mSearchPaths.push_back(withSlash(full));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    mSearchPaths.clear();
    for (const auto& p : paths)
        addSearchPath(p);
}

namespace {
// A relative resource name never climbs out of the folders it is looked up in.
bool climbsOut(const std::string& name)
{
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find_first_of("/\\", start);
        size_t end = slash == std::string::npos ? name.size() : slash;
        // Only a whole component counts: "a/../b" is refused, while "a..b" and "..." pass.
        // Backslashes separate components too.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return false;
}
} // namespace

// The first search path holding the file wins and the resource root comes last, so a search path
// can override a file of the root. An absolute name skips both the search and the climbing test.
// Empty means not found.
std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : "";
    if (climbsOut(filename)) return "";
    for (const auto& dir : mSearchPaths) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = mResourceRoot + filename;
    return isRegularFile(candidate) ? candidate : "";
}

bool FileUtils::isFileExist(const std::string& filename) const
{
    return !fullPathForFilename(filename).empty();
}

// On false, out may still hold what was read before an error, so callers must test the result. A
// file above the limit sets errno to EFBIG.
bool FileUtils::readWholeFile(const std::string& path, std::vector<unsigned char>& out, bool asText)
{
    out.clear();
    FILE* f = std::fopen(path.c_str(), asText ? "r" : "rb");
    if (!f) return false;
    // Refuse an oversized file before reading it, and stop a stream that keeps
    // growing (a pipe, a file being written) at the same limit.
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > static_cast<off_t>(kMaxFileBytes)) {
        YM_LOG_ERROR("file", "%s is %lld bytes, above the %zu-byte limit of a whole-file read; not read",
                     path.c_str(), static_cast<long long>(st.st_size), kMaxFileBytes);
        std::fclose(f);
        errno = EFBIG;
        return false;
    }
    // Only a hint that saves reallocations; the loop reads to the end whatever size was reported.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    unsigned char buf[65536];
    size_t n;
    bool tooLarge = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the insert, so out never holds more than kMaxFileBytes.
        if (out.size() + n > kMaxFileBytes) {
            tooLarge = true;
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    bool ok = !tooLarge && !std::ferror(f);
    std::fclose(f);
    if (tooLarge) {
        YM_LOG_ERROR("file", "%s grew above the %zu-byte limit of a whole-file read; not read", path.c_str(),
                     kMaxFileBytes);
        out.clear();
        errno = EFBIG;
    }
    return ok;
}

Data FileUtils::getDataFromFile(const std::string& filename)
{
    std::string full = fullPathForFilename(filename);
    std::vector<unsigned char> bytes;
    if (full.empty() || !readWholeFile(full, bytes)) {
        YM_LOG_DEBUG("platform", "file '%s' not found or unreadable", filename.c_str());
        return Data();
    }
    return Data(std::move(bytes));
}

// The caller owns the buffer and must release it with free(). mode is only tested for null and
// does not affect the read.
unsigned char* FileUtils::getFileData(const std::string& filename, const char* mode, size_t* size)
{
    if (size) *size = 0;
    if (filename.empty() || !mode) return nullptr;
    std::string full = fullPathForFilename(filename);
    std::vector<unsigned char> bytes;
    if (full.empty() || !readWholeFile(full, bytes)) return nullptr;
    // An empty file still gets one byte, so it returns a non-null buffer with size 0 and can be
    // told from a failure.
    auto* buffer = static_cast<unsigned char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!buffer) return nullptr;
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    if (size) *size = bytes.size();
    return buffer;
}

std::string FileUtils::getStringFromFile(const std::string& filename)
{
    std::string full = fullPathForFilename(filename);
    std::vector<unsigned char> bytes;
    if (full.empty() || !readWholeFile(full, bytes)) return "";
    return std::string(bytes.begin(), bytes.end());
}

std::string FileUtils::getWritablePath() const
{
    if (!mWritablePath.empty()) return mWritablePath;
    return currentDir();
}

void FileUtils::setWritablePath(const std::string& dir)
{
    mWritablePath = dir.empty() ? "" : withSlash(dir);
    // Creates the last folder only, so its parents must exist already. A failure, such as the
    // folder being there, is ignored.
    if (!mWritablePath.empty()) ::mkdir(mWritablePath.c_str(), 0755);
}

namespace {
// Atomic because the hook may be set on one thread while another is finishing a write.
std::atomic<FileUtils::WrittenHook> writtenHook{nullptr};
}

void FileUtils::setWrittenHook(WrittenHook hook)
{
    writtenHook.store(hook);
}

// Cleans up after processes that died in the middle of writeFileAtomically(). For "/s/a.dat" it
// scans /s for names such as "a.dat.tmp.4321.7" and removes those whose process 4321 no longer
// exists.
int FileUtils::removeTemporariesOfEndedWriters(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    // Names are gathered first and unlinked after the folder is closed, as changing a folder while
    // reading it can affect what readdir returns.
    std::vector<std::string> ended;
    while (dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        // "<pid>.<n>": a name of any other shape is not one of ours and stays.
        char* end = nullptr;
        const long pid = std::strtol(e->d_name + prefix.size(), &end, 10);
        // Zero and negative numbers must not reach kill(), where they stand for groups of
        // processes. This process's own files may still be in use.
        if (end == e->d_name + prefix.size() || *end != '.' || pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 sends nothing and only tests for the process. Any error but ESRCH, such as a
        // lack of permission, means it may be alive, so its file stays.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ended.push_back(e->d_name);
    }
    ::closedir(d);
    int removed = 0;
    for (const std::string& name : ended)
        removed += ::unlink((dir + "/" + name).c_str()) == 0;
    return removed;
}

// Writes a temporary file beside the target, syncs it and renames it over the target. Any failure
// up to the rename leaves the old file as it was, removes the temporary one and returns false with
// errno set.
bool FileUtils::writeFileAtomically(const std::string& path, const void* bytes, size_t size)
{
    // A temporary name of this write's own: two writers (two processes, or two
    // threads) never write into the same temporary file.
    static std::atomic<unsigned> counter{0};
    std::string tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++counter);
    // O_EXCL makes the open fail rather than reuse a file already there under this name.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(bytes);
    size_t left = size;
    bool ok = true;
    while (ok && left > 0) {
        // A write may take only part: if 4096 of 10000 bytes are taken, the loop goes on with the
        // remaining 5904.
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller.
            if (n == 0) errno = EIO;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The content must be on disk before the rename; otherwise a power loss could leave the final
    // name on an empty or partial file.
    ok = ok && ::fsync(fd) == 0;
    // Saved now because close() and unlink() can overwrite errno.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        errno = err; // what failed, for the caller's message
        return false;
    }
    // Make the rename itself durable: sync the folder that holds the entry.
    size_t slash = path.find_last_of('/');
    // "saves/a.dat" gives "saves", "/a.dat" gives "/" and "a.dat" gives ".".
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here does not fail the call, as the new file is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Runs on the writing thread, and only after the file has its final name.
    if (WrittenHook hook = writtenHook.load()) hook(path);
    return true;
}

} // namespace engine
