#pragma once
// Readers of our property-list files (layout in SHEET_FORMAT.md). Pure
// parsing from bytes, so the fuzz targets drive them without a display.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

struct SheetFrameDef {
    std::string name;
    Rect rect; ///< pixels, y down from the image's top-left
};

struct SheetDef {
    std::string image; ///< informative image name from the file
    Size size;
    std::vector<SheetFrameDef> frames;
};

/// False when the bytes are not a frame list; frames with a negative or empty
/// region or no name are skipped.
bool parseSheetPlist(const char* bytes, size_t size, SheetDef& out);

struct ParticleDef {
    std::string texture;
    float duration = 0, emissionRate = 0;
    int totalParticles = 0;
    float life = 0, lifeVar = 0, speed = 0, speedVar = 0, angle = 0, angleVar = 0;
    float gravityX = 0, gravityY = 0;
    float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
    float endColor[4] = {1, 1, 1, 1}, endColorVar[4] = {0, 0, 0, 0};
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    float posVarX = 0, posVarY = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    bool additive = false;
};

/// False when the bytes are not a particle file. Values are clamped to sane
/// ranges (counts capped, negative lives and rates made zero).
bool parseParticlePlist(const char* bytes, size_t size, ParticleDef& out);

} // namespace engine
