/*
 * Keeps sprite frames by name and remembers which sheet registered which names. The
 * addSpriteFramesWithFile forms parse the list, find a texture and meet in addSheet, which fills
 * the maps. removeUnusedSpriteFrames lets go of sheets nobody uses but notes their names and
 * source files, and getSpriteFrameByName reads such a sheet again when one of those names is asked
 * for. The cache holds one reference to each frame in mFrames and releases it when the frame is
 * removed.
 */
#include "engine/render/resources/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/resources/SheetPlist.h"
#include "engine/render/resources/TextureCache.h"

namespace engine {

namespace {
// Frames are looked up without their image extension.
std::string stripExtension(const std::string& name)
{
    // "hero.png" becomes "hero". The match is case-sensitive, and a name that is only ".png" stays
    // whole, so the result is not empty unless the input was.
    for (const char* ext : {".png", ".jpg"}) {
        size_t n = std::char_traits<char>::length(ext);
        if (name.size() > n && name.compare(name.size() - n, n, ext) == 0)
            return name.substr(0, name.size() - n);
    }
    return name;
}

// The slash is kept so an image name can be appended: "ui/a.plist" gives "ui/", "a.plist" gives an
// empty string.
std::string dirOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads and parses a frame list, saying once what went wrong.
bool readSheet(const std::string& plist, SheetDef& def)
{
    Data data = FileUtils::getInstance()->getDataFromFile(plist);
    if (data.isNull() ||
        !parseSheetPlist(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), def)) {
        YM_LOG_WARN_ONCE("render", "sprite sheet '%s' %s", plist.c_str(),
                         data.isNull() ? "not found" : "does not parse");
        return false;
    }
    return true;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

// The resolved path is the key, so two spellings of one file count as the same sheet. A name that
// does not resolve stands for itself.
std::string SpriteFrameCache::keyFor(const std::string& plist) const
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    return mFilesToNames.count(keyFor(plist)) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    SheetDef def;
    if (!readSheet(plist, def)) return false;
    if (def.image.empty()) return false;
    return addSheet(plist, def, TextureCache::getInstance()->addImage(dirOf(plist) + def.image));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& image)
{
    // Asked before the image is loaded, so repeating the call for a loaded sheet does no texture
    // work.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    return addSpriteFramesWithFile(plist, TextureCache::getInstance()->addImage(image));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture)
{
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    if (!texture) return false;
    SheetDef def;
    if (!readSheet(plist, def)) return false;
    return addSheet(plist, def, texture);
}

bool SpriteFrameCache::addSheet(const std::string& plist, const SheetDef& def, Texture2D* texture)
{
    if (!texture) return false;
    const std::string key = keyFor(plist);
    // The entry is made even if no frame fits below, so the list counts as loaded and is not
    // parsed again.
    std::vector<std::string>& names = mFilesToNames[key];
    // A texture without a path cannot be loaded again, so its sheet gets no source and
    // removeUnusedSpriteFrames leaves it alone.
    if (!texture->getPath().empty()) mFileSources[key] = SheetSource{plist, texture->getPath()};
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    for (const SheetFrameDef& f : def.frames) {
        // A region outside the image would sample garbage: keep only what fits.
        if (f.rect.getMaxX() > tw || f.rect.getMaxY() > th) continue;
        std::string name = stripExtension(f.name);
        // The first frame of a name wins. The name is not listed under this sheet either, so
        // forgetting this sheet does not take another sheet's frame away.
        if (mFrames.count(name)) continue;
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, f.rect);
        // The frame comes autoreleased; this reference is what keeps it in the cache.
        frame->retain();
        mFrames[name] = frame;
        mDroppedNames.erase(name);
        names.push_back(name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame) return;
    std::string key = stripExtension(name);
    if (mFrames.count(key)) return;
    frame->retain();
    mFrames[key] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = mFrames.find(stripExtension(name));
    if (it != mFrames.end()) return it->second;
    // Reading a forgotten sheet again changes what is cached, not what a lookup finds.
    return const_cast<SpriteFrameCache*>(this)->reloadDropped(stripExtension(name));
}

SpriteFrame* SpriteFrameCache::reloadDropped(const std::string& name)
{
    auto dropped = mDroppedNames.find(name);
    if (dropped == mDroppedNames.end()) return nullptr;
    // A copy, because the entry is erased on the next line and addSheet erases further ones.
    const SheetSource source = dropped->second;
    mDroppedNames.erase(dropped); // once: a sheet that no longer reads is not tried on every lookup
    // The sheet's key left mFilesToNames when it was forgotten, so this reads the files again and
    // brings back its other frames too. The result is not needed: the lookup below tells whether
    // the name returned.
    addSpriteFramesWithFile(source.plist, source.image);
    auto it = mFrames.find(name);
    return it == mFrames.end() ? nullptr : it->second;
}

// Judges each sheet by reference counts. With three frames, each must have a count of 1 and their
// texture a count of 4: one per frame and one for the texture cache. A sprite holding a frame, or
// anyone else holding the texture, raises a count and the sheet stays.
size_t SpriteFrameCache::removeUnusedSpriteFrames()
{
    size_t dropped = 0;
    for (auto file = mFilesToNames.begin(); file != mFilesToNames.end();) {
        auto source = mFileSources.find(file->first);
        const std::vector<std::string>& names = file->second;
        // Sheets without a source or without names start as in use. Their texture stays null, and
        // the && tests below keep that null from being dereferenced.
        bool unused = source != mFileSources.end() && !names.empty();
        Texture2D* texture = unused ? mFrames.at(names.front())->getTexture() : nullptr;
        for (const std::string& n : names) {
            SpriteFrame* f = mFrames.at(n);
            unused = unused && f->getReferenceCount() == 1 && f->getTexture() == texture;
        }
        // Its frames and the texture cache hold the image, nothing else.
        unused = unused && texture->getReferenceCount() == names.size() + 1;
        if (!unused) {
            ++file;
            continue;
        }
        for (const std::string& n : names) {
            auto it = mFrames.find(n);
            it->second->release();
            mFrames.erase(it);
            // Copied before the source entry is erased below; this is what reloadDropped works
            // from.
            mDroppedNames[n] = source->second;
        }
        mFileSources.erase(source);
        // Comes last for this sheet, since names refers into the erased entry.
        file = mFilesToNames.erase(file);
        ++dropped;
    }
    return dropped;
}

SpriteFrame* SpriteFrameCache::getNeededSpriteFrame(const std::string& name) const
{
    SpriteFrame* frame = getSpriteFrameByName(name);
    if (!frame) YM_LOG_WARN_ONCE("render", "sprite frame '%s' not found in any loaded sheet", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = mFrames.find(stripExtension(name));
    if (it == mFrames.end()) return;
    it->second->release();
    mFrames.erase(it);
}

void SpriteFrameCache::removeSpriteFrames(const std::string& plist)
{
    auto it = mFilesToNames.find(keyFor(plist));
    if (it == mFilesToNames.end()) return;
    for (const std::string& n : it->second)
        removeSpriteFrameByName(n);
    // it->first is still needed here, so this goes before the erase of the entry itself.
    mFileSources.erase(it->first);
    mFilesToNames.erase(it);
}

// Frames held elsewhere live on; only the cache's references go. Clearing mDroppedNames as well
// means a later lookup does not bring a forgotten sheet back.
void SpriteFrameCache::removeAllSpriteFrames()
{
    for (auto& kv : mFrames)
        kv.second->release();
    mFrames.clear();
    mFilesToNames.clear();
    mFileSources.clear();
    mDroppedNames.clear();
}

} // namespace engine
