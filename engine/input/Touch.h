#pragma once
// One finger (or the mouse acting as one): locations in design units, y up.
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    int getID() const { return mId; }
    Vec2 getLocation() const { return mLocation; }
    Vec2 getPreviousLocation() const { return mPrevious; }
    Vec2 getStartLocation() const { return mStart; }
    Vec2 getDelta() const { return mLocation - mPrevious; }

    /// First location of a new touch.
    void setTouchInfo(int id, const Vec2& location)
    {
        mId = id;
        mLocation = mPrevious = mStart = location;
    }
    /// Later locations keep the previous one.
    void moveTo(const Vec2& location)
    {
        mPrevious = mLocation;
        mLocation = location;
    }

private:
    int mId = 0;
    Vec2 mLocation, mPrevious, mStart;
};

} // namespace engine
