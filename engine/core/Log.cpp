/*
 * Filters, formats and routes log messages. write and writeOnce drop a message above the level in
 * force, expand the rest into a string and pass it to emit, which calls the installed sink or,
 * without one, the platform's output. Levels are read without the lock, so a dropped message costs
 * only atomic loads; the lock is taken after formatting.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <strings.h>
#include <unordered_set>
#include <vector>

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace engine {
namespace log {
namespace {

// Other threads log too (the save's writer): the levels are atomic, and the sink
// and the written-once set are used under one lock (a sink may log again).
std::atomic<Level> gLevel{Level::Warn};
std::atomic<bool> gOverridden{false};
std::atomic<Level> gOverride{Level::Warn};
// Recursive because writeOnce still holds it when emit locks it again, on the same thread.
std::recursive_mutex gMutex;
Sink gSink;
// What writeOnce has written; bounded, so endless distinct damage cannot grow it without end
// (past the bound a message may be said again, never lost).
std::unordered_set<std::string> gWrittenOnce;
constexpr size_t kMaxWrittenOnce = 4096;

} // namespace

const char* levelName(Level l)
{
    switch (l) {
    case Level::Error:
        return "error";
    case Level::Warn:
        return "warn";
    case Level::Info:
        return "info";
    case Level::Debug:
        return "debug";
    }
    return "?";
}

namespace {

void platformWrite(Level l, const char* tag, const std::string& message)
{
#if defined(__ANDROID__)
    // Indexed by the numeric value of Level, so the order must follow the enum from Error = 0 to
    // Debug = 3.
    static const int prio[] = {ANDROID_LOG_ERROR, ANDROID_LOG_WARN, ANDROID_LOG_INFO, ANDROID_LOG_DEBUG};
    __android_log_print(prio[static_cast<int>(l)], tag, "%s", message.c_str());
#else
    std::fprintf(stderr, "[%s] %s: %s\n", levelName(l), tag, message.c_str());
#endif
}

} // namespace

void setLevel(Level l)
{
    gLevel = l;
}
Level level()
{
    return gOverridden.load() ? gOverride.load() : gLevel.load();
}

bool parseLevel(const std::string& name, Level& out)
{
    for (Level l : {Level::Error, Level::Warn, Level::Info, Level::Debug}) {
        if (strcasecmp(name.c_str(), levelName(l)) == 0) {
            out = l;
            return true;
        }
    }
    return false;
}

bool setLevelByName(const std::string& name)
{
    Level l;
    if (!parseLevel(name, l)) return false;
    gLevel = l;
    return true;
}

void setLevelOverride(Level l)
{
    // The value is stored before the flag, so a thread that sees the override switched on also
    // reads the new level.
    gOverride = l;
    gOverridden = true;
}

void clearLevelOverride()
{
    gOverridden = false;
}

bool hasLevelOverride()
{
    return gOverridden;
}

void setSink(Sink sink)
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    gSink = std::move(sink);
    gWrittenOnce.clear();
}

void forgetWrittenOnce()
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    gWrittenOnce.clear();
}

namespace {
std::string format(const char* fmt, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, on a copy, because vsnprintf uses up the list it is given. For
    // "%d" with 42, n is 2 and the buffer gets 3 bytes, one for the terminator. An error or empty
    // result gives an empty string.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string message;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        message.assign(buf.data(), static_cast<size_t>(n));
    }
    return message;
}

void emit(Level l, const char* tag, const std::string& message)
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    if (gSink)
        gSink(l, tag ? tag : "", message);
    else
        platformWrite(l, tag ? tag : "", message);
}
} // namespace

void write(Level l, const char* tag, const char* fmt, ...)
{
    if (!enabled(l)) return;
    va_list args;
    va_start(args, fmt);
    std::string message = format(fmt, args);
    va_end(args);
    emit(l, tag, message);
}

void writeOnce(Level l, const char* tag, const char* fmt, ...)
{
    if (!enabled(l)) return;
    va_list args;
    va_start(args, fmt);
    std::string message = format(fmt, args);
    va_end(args);
    // The newline keeps tag and text apart: tag "a" with "bc" and tag "ab" with "c" give different
    // keys.
    std::string key = std::string(tag ? tag : "") + '\n' + message;
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    if (gWrittenOnce.count(key)) return;
    if (gWrittenOnce.size() >= kMaxWrittenOnce) gWrittenOnce.clear();
    // Recorded before emit, so a sink that logs the same message through writeOnce finds it here
    // and does not recurse. The lock spans check and insert, so two threads cannot both write it
    // as new.
    gWrittenOnce.insert(std::move(key));
    emit(l, tag, message);
}

} // namespace log
} // namespace engine
