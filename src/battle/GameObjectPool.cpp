/*
 * Keeps a free bit and a time stamp for each pooled node, updated by the node's own parent
 * changes. A caller asks for a free node, registers a new one if there is none, and then only adds
 * it to a parent or removes it; parentChanged does the bookkeeping. Asking reserves nothing: until
 * the node gains a parent, the next request returns the same one. Nodes leave only all together in
 * ClearPool, so a node's slot stays valid until then.
 */
#include "battle/GameObjectPool.h"

#include <algorithm>

GameObjectPool* GameObjectPool::getInstance()
{
    static GameObjectPool* instance = new GameObjectPool(); // lives for the process
    return instance;
}

void GameObjectPool::Kind::Add(engine::Node* node)
{
    const size_t index = mNodes.size();
    mNodes.push_back(node);
    mTakenAt.push_back(++mTakes);
    // One word serves 64 nodes: index 63 still fits word 0, index 64 opens word 1. The new word
    // starts at 0, all in use, so SetFree below sees a real change for a parentless node and
    // counts it.
    if (index / 64 >= mFree.size()) mFree.push_back(0);
    node->setParentObserver(this, static_cast<uint32_t>(index));
    SetFree(index, node->getParent() == nullptr);
}

void GameObjectPool::Kind::SetFree(size_t index, bool free)
{
    uint64_t& word = mFree[index / 64];
    const uint64_t bit = uint64_t(1) << (index % 64);
    // A repeated report must not count twice, or mFreeCount would no longer match the bits.
    if (((word & bit) != 0) == free) return;
    if (free) {
        word |= bit;
        ++mFreeCount;
        // The search start moves back when an earlier word gains a free node: with a start of 3,
        // freeing index 70 sets it to 1.
        mFirstWord = std::min(mFirstWord, index / 64);
    } else {
        word &= ~bit;
        --mFreeCount;
    }
}

void GameObjectPool::Kind::parentChanged(engine::Node* node, bool hasParent)
{
    const size_t index = node->getObserverSlot();
    // The slot is read from the node, so it is checked against the list before use.
    if (index >= mNodes.size() || mNodes[index] != node) return;
    SetFree(index, !hasParent);
    // Only gaining a parent sets a new stamp; the old one of a free node is never compared.
    if (hasParent) mTakenAt[index] = ++mTakes;
}

engine::Node* GameObjectPool::Kind::OldestBusy() const
{
    // Only asked when a capped effect is at its cap, and a capped kind holds about that many nodes.
    engine::Node* oldest = nullptr;
    uint64_t when = 0;
    for (size_t i = 0; i < mNodes.size(); ++i) {
        if (mFree[i / 64] & (uint64_t(1) << (i % 64))) continue;
        // With stamps 7, 4 and 9 and the second node free, the node with 7 wins.
        if (!oldest || mTakenAt[i] < when) {
            oldest = mNodes[i];
            when = mTakenAt[i];
        }
    }
    return oldest;
}

engine::Node* GameObjectPool::Kind::FirstFree() const
{
    if (mFreeCount == 0) return nullptr;
    // The start is kept between calls, so full words are not scanned again.
    while (mFirstWord < mFree.size() && mFree[mFirstWord] == 0)
        ++mFirstWord;
    if (mFirstWord == mFree.size()) return nullptr;
    // The word is not zero here, which the builtin requires. Words 0, 0 and 8 give word 2, bit 3,
    // and so node 131.
    return mNodes[mFirstWord * 64 + static_cast<size_t>(__builtin_ctzll(mFree[mFirstWord]))];
}

void GameObjectPool::PushFreeObject(const std::string& key, engine::Node* node)
{
    if (!node) return;
    // This reference keeps the node alive while it has no parent.
    node->retain();
    mKinds[key].Add(node);
}

engine::Node* GameObjectPool::GetFreeObject(const std::string& key) const
{
    auto it = mKinds.find(key);
    return it == mKinds.end() ? nullptr : it->second.FirstFree();
}

void GameObjectPool::ClearPool()
{
    // Empty the map first: releasing may run node destructors that reach back here. No node may point at
    // a Kind once it is gone, and releasing one node may free the parent of another: unhook them all first.
    std::map<std::string, Kind> dropped;
    dropped.swap(mKinds);
    for (auto& entry : dropped)
        for (engine::Node* node : entry.second.Nodes())
            node->setParentObserver(nullptr, 0);
    for (auto& entry : dropped)
        for (engine::Node* node : entry.second.Nodes())
            node->release();
}

size_t GameObjectPool::GetObjectCount(const std::string& key) const
{
    auto it = mKinds.find(key);
    return it == mKinds.end() ? 0 : it->second.Nodes().size();
}

size_t GameObjectPool::GetFreeCount(const std::string& key) const
{
    auto it = mKinds.find(key);
    return it == mKinds.end() ? 0 : it->second.FreeCount();
}

const std::vector<engine::Node*>& GameObjectPool::GetObjects(const std::string& key) const
{
    static const std::vector<engine::Node*> kNone;
    auto it = mKinds.find(key);
    return it == mKinds.end() ? kNone : it->second.Nodes();
}

size_t GameObjectPool::GetBusyCount(const std::string& key) const
{
    auto it = mKinds.find(key);
    return it == mKinds.end() ? 0 : it->second.Nodes().size() - it->second.FreeCount();
}

engine::Node* GameObjectPool::GetOldestBusy(const std::string& key) const
{
    auto it = mKinds.find(key);
    return it == mKinds.end() ? nullptr : it->second.OldestBusy();
}

size_t GameObjectPool::GetTotalCount() const
{
    size_t n = 0;
    for (const auto& entry : mKinds)
        n += entry.second.Nodes().size();
    return n;
}
