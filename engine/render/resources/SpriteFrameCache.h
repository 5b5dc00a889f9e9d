#pragma once
// Frames by global name, registered from sheet frame lists (SHEET_FORMAT.md).
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/resources/SpriteFrame.h"

namespace engine {

struct SheetDef;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    /// Registers the frames of a list whose image is named in the file (next to the list).
    /// Returns false when the list or its image cannot be read. A list already loaded changes nothing.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Same with the image given; the image goes through the texture cache.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& image);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    /// A name already known keeps its first frame. The cache retains the frame.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Names without extension; null when unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// The same for a caller that needs the frame: an unknown name is logged (a lookup that may miss stays
    /// silent with getSpriteFrameByName).
    SpriteFrame* getNeededSpriteFrame(const std::string& name) const;
    /// Forgets the frames a list registered.
    void removeSpriteFrames(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();
    /// Forgets every sheet read from files whose image nothing shows (no frame of it is held
    /// outside the cache, nor its image), so the image can leave the texture cache too. A
    /// name of a forgotten sheet still finds its frame: the sheet is read again on the first
    /// lookup. The number of sheets forgotten.
    size_t removeUnusedSpriteFrames();
    size_t frameCount() const { return mFrames.size(); }

private:
    /// Registers the frames of a parsed list on its texture.
    bool addSheet(const std::string& plist, const SheetDef& def, Texture2D* texture);
    std::string keyFor(const std::string& plist) const;
    /// A frame of a sheet forgotten by removeUnusedSpriteFrames, read again; null when none.
    SpriteFrame* reloadDropped(const std::string& name);
    std::unordered_map<std::string, SpriteFrame*> mFrames;
    std::unordered_map<std::string, std::vector<std::string>> mFilesToNames;
    struct SheetSource {
        std::string plist, image; ///< as the sheet was added; image is the texture's path
    };
    std::unordered_map<std::string, SheetSource>
        mFileSources; ///< by sheet key, for sheets with an image file
    std::unordered_map<std::string, SheetSource>
        mDroppedNames; ///< frame name -> the forgotten sheet it was in
};

} // namespace engine
