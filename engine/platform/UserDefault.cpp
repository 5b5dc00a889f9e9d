/*
 * Keeps settings as strings in one in-memory map, shared through a single store object, and saves
 * them as lines of escaped key, tab and escaped value under a fixed header. The first getInstance
 * reads the file, so the file name and writable folder have to be set before it. Typed getters and
 * setters convert to and from text and touch only the map. A flush turns the map into text on the
 * calling thread and posts it to a writer, which waitForWrites and the destructor drain.
 */
#include "engine/platform/UserDefault.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
std::unique_ptr<UserDefault>& instanceSlot()
{
    static std::unique_ptr<UserDefault> instance;
    return instance;
}
std::string& fileName()
{
    static std::string name = "UserDefault.txt";
    return name;
}

// A file that does not begin with exactly this text is not read, and the next flush replaces it.
// Changing it therefore drops the settings already stored on disk.
const char kHeader[] = "kestrafin-store 1\n";

// Escaping keeps one record on one line with one raw tab. A key holding a, tab, b is written as
// a\tb with a real backslash and t, so the separator after it is still the first tab. The
// backslash is escaped too, or a literal \t in a setting would come back as a tab.
void escapeInto(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// Reverses escapeInto. On false, out holds whatever was decoded before the bad escape, so the
// caller has to discard it.
bool unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the letter after the backslash; a backslash that ends the text has none and
        // marks the line as damaged.
        if (++i >= text.size()) return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}
} // namespace

UserDefault* UserDefault::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new UserDefault());
    return slot.get();
}

// Values set since the last flush are lost here, as only flushed text reaches the writer.
void UserDefault::destroyInstance()
{
    instanceSlot().reset();
}

// Other names are ignored and the current one stays. A store already made keeps its values, and
// its next flush goes to the new name.
void UserDefault::setFileName(const std::string& name)
{
    // Only a plain file name: the store never leaves the writable directory.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..")
        return;
    fileName() = name;
}

std::string UserDefault::getFilePath()
{
    return FileUtils::getInstance()->getWritablePath() + fileName();
}

// Does not create the store: with no store, or none flushed yet, nothing can be waiting and the
// answer is true.
bool UserDefault::waitForWrites()
{
    auto& slot = instanceSlot();
    return slot && slot->mWriter ? slot->mWriter->flush() : true;
}

// The writer goes with the store, once it has written what waits: a store made
// after this one reads the file whole and up to date.
UserDefault::~UserDefault() = default;

UserDefault::UserDefault()
{
    std::vector<unsigned char> bytes;
    // A leftover temporary file from an interrupted flush is ignored: the main file is the last complete one.
    // Those of writers that have ended are removed, so kills do not pile them up.
    FileUtils::removeTemporariesOfEndedWriters(getFilePath());
    // An empty file counts as a missing one: the store starts empty without a warning.
    if (FileUtils::readWholeFile(getFilePath(), bytes, true) && !bytes.empty()) {
        const std::string text(bytes.begin(), bytes.end());
        // The sizeof includes the closing NUL, so 19 - 1 = 18 characters are compared. The warning
        // prints 19 - 2 = 17, leaving out the newline as well.
        if (text.compare(0, sizeof kHeader - 1, kHeader) != 0) {
            YM_LOG_WARN("platform", "%s does not start with \"%.*s\"; its settings are not read",
                        getFilePath().c_str(), int(sizeof kHeader - 2), kHeader);
        } else if (!parse(text, mValues)) {
            YM_LOG_WARN("platform", "%s has damaged or cut-short lines; the %zu settings that read are kept",
                        getFilePath().c_str(), mValues.size());
        }
    }
}

// The map is ordered by key, so equal settings give identical text. A single setting a = 1 becomes
// the header followed by a, tab, 1 and a newline.
std::string UserDefault::serialize(const std::map<std::string, std::string>& values)
{
    std::string out = kHeader;
    for (const auto& kv : values) {
        escapeInto(out, kv.first);
        out += '\t';
        escapeInto(out, kv.second);
        out += '\n';
    }
    return out;
}

// Adds to out without clearing it; for a repeated key the last line wins. With a wrong header out
// is left untouched.
bool UserDefault::parse(const std::string& text, std::map<std::string, std::string>& out)
{
    const std::string header = kHeader;
    if (text.compare(0, header.size(), header) != 0) return false;
    bool ok = true;
    size_t pos = header.size();
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) return false; // a cut-off last line is not trusted
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Tabs inside a key are escaped, so the first raw tab ends the key.
        size_t tab = line.find('\t');
        std::string key, value;
        if (tab == std::string::npos || !unescape(line.substr(0, tab), key) ||
            !unescape(line.substr(tab + 1), value)) {
            // One damaged line costs only its own setting; reading goes on and the result reports
            // it.
            ok = false;
            continue;
        }
        out[key] = value;
    }
    return ok;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    auto it = mValues.find(key);
    return it == mValues.end() ? defaultValue : it->second;
}

// The default stands in only for a missing key. Stored text that is no number gives 0, and 12abc
// gives 12.
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue)
{
    auto it = mValues.find(key);
    return it == mValues.end() ? defaultValue : std::atoi(it->second.c_str());
}

// Only the exact text true counts as true: a stored 1 reads as false even when the default is
// true.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue)
{
    auto it = mValues.find(key);
    return it == mValues.end() ? defaultValue : it->second == "true";
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue)
{
    auto it = mValues.find(key);
    return it == mValues.end() ? defaultValue : std::strtof(it->second.c_str(), nullptr);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue)
{
    auto it = mValues.find(key);
    return it == mValues.end() ? defaultValue : std::strtod(it->second.c_str(), nullptr);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    mValues[key] = value;
}

void UserDefault::setIntegerForKey(const std::string& key, int value)
{
    mValues[key] = std::to_string(value);
}

void UserDefault::setBoolForKey(const std::string& key, bool value)
{
    mValues[key] = value ? "true" : "false";
}

// Nine significant digits bring a float back unchanged: 0.1f is stored as 0.100000001, which
// strtof reads as the same float.
void UserDefault::setFloatForKey(const std::string& key, float value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", value);
    mValues[key] = buf;
}

// A double needs seventeen digits for the same round trip: 0.1 is stored as 0.10000000000000001.
void UserDefault::setDoubleForKey(const std::string& key, double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    mValues[key] = buf;
}

// The key stays in the file until the next flush; a key that is not there is no error.
void UserDefault::deleteValueForKey(const std::string& key)
{
    mValues.erase(key);
}

// The text is a snapshot: setters called after this do not change what is being written, and need
// another flush.
bool UserDefault::flush()
{
    if (!mWriter) {
        mWriter = std::make_unique<BackgroundFileWriter>(
            [](const std::string& path, const std::string& text) {
                if (FileUtils::writeFileAtomically(path, text.data(), text.size())) return true;
                // errno still holds the reason for the failed write here; another call placed
                // before this one could overwrite it.
                YM_LOG_WARN("platform", "the settings could not be written to %s (%s)", path.c_str(),
                            std::strerror(errno));
                return false;
            },
            "the settings");
    }
    // The path is taken now: a writable folder changed later does not move these settings.
    return mWriter->post(getFilePath(), serialize(mValues));
}

} // namespace engine
