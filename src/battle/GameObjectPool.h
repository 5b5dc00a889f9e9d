#pragma once
// Keyed registry of reusable battle nodes. A pooled node counts as free
// whenever it has no parent; it stays registered until the pool is cleared
// (when a battle is left or restarted). The pool watches each node's parent,
// so taking a free node costs the same with a thousand of them as with one.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

class GameObjectPool {
public:
    static GameObjectPool* getInstance();

    /// Registers node under key and takes one reference. Register each node once, right after making it.
    void PushFreeObject(const std::string& key, engine::Node* node);
    /// The first node of key, in registration order, without a parent; null when none or the key is unknown.
    engine::Node* GetFreeObject(const std::string& key) const;
    /// Drops every node's reference and empties the registry.
    void ClearPool();

    size_t GetObjectCount(const std::string& key) const;
    /// Nodes of every key together.
    size_t GetTotalCount() const;
    /// Nodes of key without a parent (free for reuse).
    size_t GetFreeCount(const std::string& key) const;
    /// Nodes of key that have a parent (in use).
    size_t GetBusyCount(const std::string& key) const;
    /// The node of key that has been in use longest (that gained its parent first), or null when none is;
    /// a cap on an effect recycles it.
    engine::Node* GetOldestBusy(const std::string& key) const;
    /// Every node of key in registration order (empty for an unknown key).
    const std::vector<engine::Node*>& GetObjects(const std::string& key) const;
    bool IsEmpty() const { return mKinds.empty(); }

private:
    GameObjectPool() = default;

    /// The nodes of one key and which of them are free, one bit each.
    class Kind final : public engine::ParentObserver {
    public:
        void Add(engine::Node* node);
        engine::Node* FirstFree() const;
        size_t FreeCount() const { return mFreeCount; }
        engine::Node* OldestBusy() const;
        const std::vector<engine::Node*>& Nodes() const { return mNodes; }
        void parentChanged(engine::Node* node, bool hasParent) override;

    private:
        void SetFree(size_t index, bool free);
        std::vector<engine::Node*> mNodes; ///< registration order, one reference each
        std::vector<uint64_t> mFree;       ///< bit i of word i / 64: mNodes[i] has no parent
        std::vector<uint64_t> mTakenAt;    ///< when each node last gained a parent (a count of such events)
        uint64_t mTakes = 0;
        size_t mFreeCount = 0;
        mutable size_t mFirstWord = 0; ///< no free bit in the words before it
    };

    // A map keeps each Kind at one address while it lives: the nodes point at it.
    std::map<std::string, Kind> mKinds;
};
