#pragma once
// Keyed registry of reusable battle nodes. A pooled node counts as free
// whenever it has no parent; it stays registered until the pool is cleared
// (when a battle is left or restarted).
#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
}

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

    std::map<std::string, std::vector<engine::Node*>> mPool;

private:
    GameObjectPool() = default;
};
