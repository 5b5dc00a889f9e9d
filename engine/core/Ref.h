#pragma once
// Intrusive reference counting. Objects start with one reference owned by
// their creator; create() helpers hand that reference to the autorelease pool.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Queues one release for the end of the current frame.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return mRefCount; }
    /// Objects alive now, of every kind (leak checks over long runs).
    static size_t liveCount();

protected:
    Ref();

private:
    unsigned int mRefCount = 1;
};

/// Releases queued objects when drained; the director drains once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();
    void addObject(Ref* object);
    /// Releases everything queued so far (objects queued while draining wait for the next drain).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return mObjects.size(); }

private:
    std::vector<Ref*> mObjects;
};

/// Owning smart pointer over a Ref (retains on copy, releases on reset).
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : mPtr(p)
    {
        if (mPtr) mPtr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.mPtr) {}
    RefPtr(RefPtr&& o) noexcept : mPtr(o.mPtr) { o.mPtr = nullptr; }
    ~RefPtr()
    {
        if (mPtr) mPtr->release();
    }
    RefPtr& operator=(RefPtr o)
    {
        std::swap(mPtr, o.mPtr);
        return *this;
    }
    T* get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) { std::swap(mPtr, o.mPtr); }

private:
    T* mPtr = nullptr;
};

template <class T> bool operator==(const RefPtr<T>& a, const T* b)
{
    return a.get() == b;
}

} // namespace engine
