#pragma once
// Frames by global name, registered from sheet frame lists (SHEET_FORMAT.md).
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace engine {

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
    size_t frameCount() const { return mFrames.size(); }

private:
    std::string keyFor(const std::string& plist) const;
    std::unordered_map<std::string, SpriteFrame*> mFrames;
    std::unordered_map<std::string, std::vector<std::string>> mFilesToNames;
};

} // namespace engine
