#pragma once
// Transform to affine matrix, in skeleton space (y down, clockwise degrees).
#include <cmath>

#include "engine/core/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace skeleton {

inline engine::AffineTransform toAffine(const Transform& t)
{
    // With y down, a positive angle turns +x toward +y: clockwise on screen.
    const float r = t.rotation * 0.017453292f;
    const float c = std::cos(r), s = std::sin(r);
    return engine::AffineTransform{c * t.scaleX, s * t.scaleX, -s * t.scaleY, c * t.scaleY, t.x, t.y};
}

} // namespace skeleton
