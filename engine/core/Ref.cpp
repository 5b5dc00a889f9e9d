#include "engine/core/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<size_t> sLiveRefs{0};
}

Ref::Ref()
{
    ++sLiveRefs;
}

Ref::~Ref()
{
    --sLiveRefs;
}

size_t Ref::liveCount()
{
    return sLiveRefs;
}

void Ref::retain()
{
    ++mRefCount;
}

void Ref::release()
{
    assert(mRefCount > 0);
    if (--mRefCount == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::shared().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object)
{
    mObjects.push_back(object);
}

void AutoreleasePool::drain()
{
    // A release may autorelease more objects, so the batch is taken out first; its buffer goes back
    // afterwards so that a frame's autoreleases do not allocate again next frame.
    std::vector<Ref*> batch;
    batch.swap(mObjects);
    for (Ref* object : batch)
        object->release();
    if (mObjects.empty()) {
        batch.clear();
        mObjects.swap(batch);
    }
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

} // namespace engine
