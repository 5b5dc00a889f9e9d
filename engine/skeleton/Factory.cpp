/*
 * Parses skeleton and atlas XML, keeps the results under names, and builds armatures and image
 * displays from them. Loads from files and from memory meet in the two store functions. Building
 * an armature finds its data and passes along a resolver that looks up display images in the
 * atlases, creating and caching each display on first request. A skeleton's key also serves as the
 * name of its preferred atlas, so loading both under one name pairs them. Reference counts later
 * decide which images can be let go.
 */
#include "engine/skeleton/Factory.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/resources/Texture2D.h"
#include "engine/render/resources/TextureCache.h"
#include "engine/skeleton/XmlReader.h"

namespace skeleton {

namespace {

// Gives "a/b" for "a/b/texture.xml" and an empty string for a bare file name, which atlasTexture()
// takes as no prefix.
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The atlas names its image; it must stay inside the atlas's folder.
bool isSafeRelativePath(const std::string& p)
{
    // Refuses empty names, paths from the root, and anything with a colon, such as a drive letter.
    if (p.empty() || p[0] == '/' || p[0] == '\\' || p.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= p.size()) {
        // Splits at either kind of slash and compares whole components: "img/../a.png" is refused,
        // while "a..b.png" passes. After a trailing slash, start equals the size, a position
        // compare() still accepts.
        size_t end = p.find_first_of("/\\", start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

} // namespace

Factory* Factory::getInstance()
{
    // Created on first use and never deleted, so its destructor does not run at process exit.
    static Factory* factory = new Factory();
    return factory;
}

// The factory owns the result. A caller may use the pointer until the name is loaded again,
// removed or cleared, unless an armature built from the data still holds it.
const SkeletonData* Factory::loadSkeletonData(const std::string& path, const std::string& name)
{
    engine::Data bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.isNull()) {
        YM_LOG_WARN("skeleton", "skeleton file %s not found", path.c_str());
        return nullptr;
    }
    return storeSkeleton(bytes.getBytes(), bytes.getSize(), name, "skeleton file " + path);
}

const TextureAtlasData* Factory::loadTextureAtlas(const std::string& path, const std::string& name)
{
    engine::Data bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.isNull()) {
        YM_LOG_WARN("skeleton", "atlas file %s not found", path.c_str());
        return nullptr;
    }
    return storeAtlas(bytes.getBytes(), bytes.getSize(), folderOf(path), name, "atlas file " + path);
}

const SkeletonData* Factory::addSkeletonData(const void* bytes, size_t size, const std::string& name)
{
    return storeSkeleton(bytes, size, name, "skeleton data '" + name + "'");
}

const TextureAtlasData* Factory::addTextureAtlas(const void* bytes, size_t size,
                                                 const std::string& imageFolder, const std::string& name)
{
    return storeAtlas(bytes, size, imageFolder, name, "atlas data '" + name + "'");
}

// Parses into a fresh object, so data that fails to parse leaves an earlier entry of the same name
// untouched.
const SkeletonData* Factory::storeSkeleton(const void* bytes, size_t size, const std::string& name,
                                           const std::string& source)
{
    auto data = std::make_shared<SkeletonData>();
    std::string error;
    if (!parseSkeletonXml(bytes, size, *data, &error)) {
        YM_LOG_WARN("skeleton", "%s does not parse: %s", source.c_str(), error.c_str());
        return nullptr;
    }
    const std::string key = name.empty() ? data->name : name;
    for (auto& entry : mSkeletons)
        if (entry.first == key) {
            // Replacing in place keeps the entry's position in load order, which decides searches
            // made without a skeleton name. Armatures built earlier share ownership of the old
            // data and keep it.
            entry.second = data;
            return data.get();
        }
    mSkeletons.emplace_back(key, data);
    return data.get();
}

const TextureAtlasData* Factory::storeAtlas(const void* bytes, size_t size, const std::string& imageFolder,
                                            const std::string& name, const std::string& source)
{
    auto atlas = std::make_unique<Atlas>();
    std::string error;
    if (!parseTextureAtlasXml(bytes, size, atlas->data, &error)) {
        YM_LOG_WARN("skeleton", "%s does not parse: %s", source.c_str(), error.c_str());
        return nullptr;
    }
    atlas->folder = imageFolder;
    const std::string key = name.empty() ? atlas->data.name : name;
    // Taken before the move empties the local pointer. The atlas lives on the heap, so this
    // address stays valid when the vector grows.
    const TextureAtlasData* result = &atlas->data;
    for (auto& entry : mAtlases)
        if (entry.first == key) {
            // Destroys the old atlas, ending the life of any TextureAtlasData pointer returned for
            // it. Its displays survive where something else holds a reference.
            entry.second = std::move(atlas);
            return result;
        }
    mAtlases.emplace_back(key, std::move(atlas));
    return result;
}

// Reads the atlas image on first need. The result is null when the path is refused or the image
// does not load.
engine::Texture2D* Factory::atlasTexture(Atlas& atlas)
{
    if (!atlas.textureTried) {
        // Set before trying, so a failed image is not read again for every display;
        // releaseUnusedTextures() resets it for atlases it lets go.
        atlas.textureTried = true;
        const std::string& image = atlas.data.imagePath;
        if (isSafeRelativePath(image)) {
            std::string path = atlas.folder.empty() ? image : atlas.folder + "/" + image;
            atlas.texture =
                engine::RefPtr<engine::Texture2D>(engine::TextureCache::getInstance()->addImage(path));
        }
    }
    return atlas.texture.get();
}

// Finds or creates the display for an image name, or returns null when no atlas has such a region.
// Displays are cached per atlas, so equal names in two atlases stay separate.
ImageDisplay* Factory::atlasDisplay(const std::string& imageName, const std::string& preferredAtlas)
{
    // The armature's own atlas first, then every atlas in load order.
    Atlas* preferred = nullptr;
    for (auto& entry : mAtlases)
        if (entry.first == preferredAtlas) {
            preferred = entry.second.get();
            break;
        }
    auto fromAtlas = [&](Atlas& atlas) -> ImageDisplay* {
        auto cached = atlas.displays.find(imageName);
        if (cached != atlas.displays.end()) return cached->second.get();
        const SubTextureData* sub = atlas.data.findSubTexture(imageName);
        if (!sub) return nullptr;
        ImageDisplay* d = ImageDisplay::create(imageName, atlasTexture(atlas),
                                               engine::Rect(sub->x, sub->y, sub->width, sub->height),
                                               engine::Vec2(sub->pivotX, sub->pivotY));
        // The map's reference keeps the display for later calls; releaseUnusedTextures() counts on
        // it being exactly one.
        atlas.displays[imageName] = engine::RefPtr<ImageDisplay>(d);
        return d;
    };
    if (preferred)
        if (ImageDisplay* d = fromAtlas(*preferred)) return d;
    // The preferred atlas has already been searched, so this pass leaves it out.
    for (auto& entry : mAtlases)
        if (entry.second.get() != preferred)
            if (ImageDisplay* d = fromAtlas(*entry.second)) return d;
    return nullptr;
}

Armature* Factory::buildArmature(const std::string& armatureName, const std::string& skeletonName)
{
    for (auto& entry : mSkeletons) {
        // An empty name accepts any skeleton, so the earliest loaded one holding the armature
        // wins.
        if (!skeletonName.empty() && entry.first != skeletonName) continue;
        const ArmatureData* arm = entry.second->findArmature(armatureName);
        if (!arm) continue;
        const std::string atlasName = entry.first;
        // The resolver runs only while create() builds the slots and is not stored. For a skeleton
        // kept as "hero", the image "body" is looked for in the atlas "hero" before the others.
        return Armature::create(entry.second, arm, [this, atlasName](const std::string& image) {
            return atlasDisplay(image, atlasName);
        });
    }
    YM_LOG_WARN("skeleton", "no loaded skeleton%s%s holds armature '%s'",
                skeletonName.empty() ? "" : " named ", skeletonName.c_str(), armatureName.c_str());
    return nullptr;
}

// Atlas regions come before plain files, so an atlas loaded later can take over a name that was
// already cached as a file.
ImageDisplay* Factory::getTextureDisplay(const std::string& imageName)
{
    if (imageName.empty()) return nullptr;
    if (ImageDisplay* d = atlasDisplay(imageName, "")) return d;
    auto cached = mDisplays.find(imageName);
    if (cached != mDisplays.end()) return cached->second.get();
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage(imageName);
    // A failed load is not cached, so the next call tries the file again.
    if (!tex) return nullptr;
    const float w = static_cast<float>(tex->getPixelsWide()), h = static_cast<float>(tex->getPixelsHigh());
    // The whole image becomes the region, with the pivot at its centre: 64 by 32 pixels gives (32,
    // 16).
    ImageDisplay* d =
        ImageDisplay::create(imageName, tex, engine::Rect(0, 0, w, h), engine::Vec2(w / 2, h / 2));
    mDisplays[imageName] = engine::RefPtr<ImageDisplay>(d);
    return d;
}

const SkeletonData* Factory::getSkeletonData(const std::string& name) const
{
    for (const auto& entry : mSkeletons)
        if (entry.first == name) return entry.second.get();
    return nullptr;
}

const TextureAtlasData* Factory::getTextureAtlas(const std::string& name) const
{
    for (const auto& entry : mAtlases)
        if (entry.first == name) return &entry.second->data;
    return nullptr;
}

// Drops the factory's share only; armatures already built keep the data alive. Returning right
// after the erase matters because the iterator is no longer valid.
void Factory::removeSkeletonData(const std::string& name)
{
    for (auto it = mSkeletons.begin(); it != mSkeletons.end(); ++it)
        if (it->first == name) {
            mSkeletons.erase(it);
            return;
        }
}

// Releases an atlas as a whole: one display held elsewhere keeps its texture and all its displays.
size_t Factory::releaseUnusedTextures()
{
    size_t released = 0;
    for (auto& entry : mAtlases) {
        Atlas& atlas = *entry.second;
        if (!atlas.texture) continue;
        // A display count of 1 means only the map holds it. For the texture, three displays give
        // an expected count of 3 + 2 = 5, and a sixth reference marks an outside user.
        bool unused = true;
        for (const auto& d : atlas.displays)
            unused = unused && d.second->getReferenceCount() == 1;
        // Held by the atlas, the texture cache and each of its displays: nothing else shows it.
        unused = unused && atlas.texture->getReferenceCount() == atlas.displays.size() + 2;
        if (!unused) continue;
        // Drops the displays and the atlas's own texture reference together, so that the texture
        // cache can be left as the last holder.
        atlas.displays.clear();
        atlas.texture = engine::RefPtr<engine::Texture2D>();
        // Without this reset, atlasTexture() would keep returning null instead of reading the
        // image again.
        atlas.textureTried = false;
        ++released;
    }
    for (auto it = mDisplays.begin(); it != mDisplays.end();) {
        if (it->second->getReferenceCount() == 1) {
            // erase() returns the next entry, so the loop advances itself only when it keeps one.
            it = mDisplays.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

// An atlas has a single owner, unlike skeleton data, so pointers to its TextureAtlasData end here.
// Displays in use live on through their holders' references.
void Factory::removeTextureAtlas(const std::string& name)
{
    for (auto it = mAtlases.begin(); it != mAtlases.end(); ++it)
        if (it->first == name) {
            mAtlases.erase(it);
            return;
        }
}

// Built armatures keep their skeleton data and displays through their own references.
void Factory::clear()
{
    mSkeletons.clear();
    mAtlases.clear();
    mDisplays.clear();
}

} // namespace skeleton
