#pragma once
// The one factory: skeleton data and texture atlases loaded from files
// (through engine::FileUtils, so a deciphering reader applies) and kept under
// a name for the process; armatures built from them by armature name; image
// displays for slots made from atlas regions or image files.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ImageDisplay.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {
class Texture2D;
}

namespace skeleton {

class Factory {
public:
    static Factory* getInstance();

    /// Reads skeleton.xml and keeps it under `name` ("" uses the name in the data).
    /// A later load under the same name replaces it; armatures already built keep the old data.
    /// Null when the file is missing or malformed (both logged with the path).
    const SkeletonData* loadSkeletonData(const std::string& path, const std::string& name = "");
    /// Reads texture.xml; its image is read on first use, relative to the file's folder.
    const TextureAtlasData* loadTextureAtlas(const std::string& path, const std::string& name = "");
    /// The same from bytes in memory (imageFolder: where the atlas image is looked up).
    const SkeletonData* addSkeletonData(const void* bytes, size_t size, const std::string& name = "");
    const TextureAtlasData* addTextureAtlas(const void* bytes, size_t size, const std::string& imageFolder,
                                            const std::string& name = "");

    /// A new armature (autoreleased) from the data named `skeletonName`, or from the
    /// first loaded data holding the armature when "". Null when no data holds it.
    Armature* buildArmature(const std::string& armatureName, const std::string& skeletonName = "");
    /// An image for Slot::setDisplay: a region of a loaded atlas with that name, otherwise
    /// the image file of that path (pivot at its centre). Cached; null when neither exists.
    ImageDisplay* getTextureDisplay(const std::string& imageName);

    const SkeletonData* getSkeletonData(const std::string& name) const;
    const TextureAtlasData* getTextureAtlas(const std::string& name) const;
    void removeSkeletonData(const std::string& name);
    void removeTextureAtlas(const std::string& name);
    /// Lets go of every atlas image (and plain image) no armature shows now, so it can leave
    /// the texture cache; the next armature that needs one reads it again. The number let go.
    size_t releaseUnusedTextures();
    /// Forgets everything (tests).
    void clear();

private:
    struct Atlas {
        TextureAtlasData data;
        std::string folder;
        engine::RefPtr<engine::Texture2D> texture;
        bool textureTried = false;
        /// Displays made from this atlas, by image name: two atlases may both name "body".
        std::map<std::string, engine::RefPtr<ImageDisplay>> displays;
    };
    /// source names the bytes in a log line when they do not parse.
    const SkeletonData* storeSkeleton(const void* bytes, size_t size, const std::string& name,
                                      const std::string& source);
    const TextureAtlasData* storeAtlas(const void* bytes, size_t size, const std::string& imageFolder,
                                       const std::string& name, const std::string& source);
    ImageDisplay* atlasDisplay(const std::string& imageName, const std::string& preferredAtlas);
    engine::Texture2D* atlasTexture(Atlas& atlas);

    std::vector<std::pair<std::string, std::shared_ptr<SkeletonData>>> mSkeletons; ///< in load order
    std::vector<std::pair<std::string, std::unique_ptr<Atlas>>> mAtlases;          ///< in load order
    std::map<std::string, engine::RefPtr<ImageDisplay>> mDisplays; ///< plain image files, by path
};

} // namespace skeleton
