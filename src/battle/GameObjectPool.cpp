#include "battle/GameObjectPool.h"

#include "engine/scene/Node.h"

GameObjectPool* GameObjectPool::getInstance()
{
    static GameObjectPool* instance = new GameObjectPool(); // lives for the process
    return instance;
}

void GameObjectPool::PushFreeObject(const std::string& key, engine::Node* node)
{
    if (!node) return;
    node->retain();
    mPool[key].push_back(node);
}

engine::Node* GameObjectPool::GetFreeObject(const std::string& key) const
{
    auto it = mPool.find(key);
    if (it == mPool.end()) return nullptr;
    for (engine::Node* node : it->second)
        if (!node->getParent()) return node;
    return nullptr;
}

void GameObjectPool::ClearPool()
{
    // Empty the map first: releasing may run node destructors that reach back here.
    std::map<std::string, std::vector<engine::Node*>> dropped;
    dropped.swap(mPool);
    for (auto& entry : dropped)
        for (engine::Node* node : entry.second)
            node->release();
}

size_t GameObjectPool::GetObjectCount(const std::string& key) const
{
    auto it = mPool.find(key);
    return it == mPool.end() ? 0 : it->second.size();
}

size_t GameObjectPool::GetTotalCount() const
{
    size_t count = 0;
    for (const auto& kind : mPool)
        count += kind.second.size();
    return count;
}

size_t GameObjectPool::GetFreeCount(const std::string& key) const
{
    auto it = mPool.find(key);
    if (it == mPool.end()) return 0;
    size_t free = 0;
    for (engine::Node* node : it->second)
        if (!node->getParent()) ++free;
    return free;
}
