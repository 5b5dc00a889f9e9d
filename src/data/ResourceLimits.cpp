#include "data/ResourceLimits.h"

#include "engine/platform/FileUtils.h"

namespace {
constexpr size_t kKiB = 1024, kMiB = 1024 * 1024;

bool EndsWith(const std::string& s, const char* tail)
{
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
} // namespace

// The largest shipped, at the time of writing: a level script 0.6 KB, a table 4.0 KB, a scene file
// 43 KB, an image 106 KB, a sheet, skeleton, particle or font description 6.6 KB, a font 0.7 MB.
ResourceLimit ResourceLimitFor(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (EndsWith(lower, ".txt")) {
        if (lower.find("tables/levels/") != std::string::npos) return {"a level script", 64 * kKiB};
        return {"a table", 512 * kKiB};
    }
    if (EndsWith(lower, ".json")) return {"a scene file", 4 * kMiB};
    if (EndsWith(lower, ".png") || EndsWith(lower, ".jpg")) return {"an image", 10 * kMiB};
    if (EndsWith(lower, ".plist") || EndsWith(lower, ".xml") || EndsWith(lower, ".fnt"))
        return {"a description", 640 * kKiB};
    return {"a file", engine::FileUtils::kMaxFileBytes};
}
