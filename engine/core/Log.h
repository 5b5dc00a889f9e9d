#pragma once
// One log for the engine and the game: a level, a subsystem tag and a
// printf-style message. Desktop writes to stderr, Android to the system log;
// tests can install a capture sink. Nothing is formatted below the level.
// Ours rather than a library's: it must reach both the Android system log and
// stderr with no dependency to vendor into the NDK build.
//
// The level comes from two places: the setting LogLevel (res/GameConfig.ini,
// through setLevel) and the host's --log option (setLevelOverride), which wins.
#include <functional>
#include <string>

namespace engine {
namespace log {

enum class Level { Error = 0, Warn = 1, Info = 2, Debug = 3 };

/// Messages above this level are dropped before formatting. Default: Warn.
void setLevel(Level level);
/// The level in force: the override when one is set, else the one setLevel gave.
Level level();
/// "error", "warn", "info" or "debug" (case-insensitive); false leaves the level unchanged.
bool setLevelByName(const std::string& name);
/// The same names; false (out untouched) for anything else.
bool parseLevel(const std::string& name, Level& out);
const char* levelName(Level level);

/// A level the user chose (the host's --log): while set it wins over setLevel,
/// so a settings file read later cannot lower it. Tests capturing the log use it too.
void setLevelOverride(Level level);
void clearLevelOverride();
bool hasLevelOverride();

/// Replaces the output; an empty function restores the platform's default.
using Sink = std::function<void(Level, const char* tag, const std::string& message)>;
void setSink(Sink sink);

inline bool enabled(Level l)
{
    return static_cast<int>(l) <= static_cast<int>(level());
}
void write(Level level, const char* tag, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
/// Like write, but a message (tag and text) already written since the sink was last set is dropped:
/// for damage met again on every use (a missing image behind every bullet), said once.
void writeOnce(Level level, const char* tag, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
/// Forgets which messages writeOnce has written (setSink does too).
void forgetWrittenOnce();

} // namespace log
} // namespace engine

#define YM_LOG_AT(lvl, tag, ...)                                                                             \
    do {                                                                                                     \
        if (::engine::log::enabled(lvl)) ::engine::log::write(lvl, tag, __VA_ARGS__);                        \
    } while (0)
#define YM_LOG_ONCE_AT(lvl, tag, ...)                                                                        \
    do {                                                                                                     \
        if (::engine::log::enabled(lvl)) ::engine::log::writeOnce(lvl, tag, __VA_ARGS__);                    \
    } while (0)
#define YM_LOG_ERROR_ONCE(tag, ...) YM_LOG_ONCE_AT(::engine::log::Level::Error, tag, __VA_ARGS__)
#define YM_LOG_WARN_ONCE(tag, ...) YM_LOG_ONCE_AT(::engine::log::Level::Warn, tag, __VA_ARGS__)
#define YM_LOG_ERROR(tag, ...) YM_LOG_AT(::engine::log::Level::Error, tag, __VA_ARGS__)
#define YM_LOG_WARN(tag, ...) YM_LOG_AT(::engine::log::Level::Warn, tag, __VA_ARGS__)
#define YM_LOG_INFO(tag, ...) YM_LOG_AT(::engine::log::Level::Info, tag, __VA_ARGS__)
#define YM_LOG_DEBUG(tag, ...) YM_LOG_AT(::engine::log::Level::Debug, tag, __VA_ARGS__)
