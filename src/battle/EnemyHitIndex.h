#pragma once
// Which listed enemy's hit box holds a point, without testing every enemy of a
// crowded field: the boxes sit in a grid of cells, and each enemy's node
// (EnemyNode) tells the index when it moves. The answer is the one a walk of the
// list gives: the first enemy in list order whose box holds the point and that
// can be attacked. An enemy whose node cannot tell its moves (not an EnemyNode)
// is tested directly on every query. The hit box is read when the list is
// indexed: an enemy's box is set when it starts, before it is listed.
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

class EnemyLogic;
class EnemyNode;

class EnemyHitIndex {
public:
    EnemyHitIndex() = default;
    EnemyHitIndex(const EnemyHitIndex&) = delete;
    EnemyHitIndex& operator=(const EnemyHitIndex&) = delete;
    ~EnemyHitIndex();

    /// The first enemy of list, in its order, whose box holds p and that can be attacked; null when none.
    EnemyLogic* FirstAt(const std::vector<EnemyLogic*>& list, const engine::Vec2& p);
    /// The list changed (an enemy joined or left): the next query indexes it again.
    void Invalidate() { mStale = true; }

    /// From a tracked node: it moved.
    void Moved(uint32_t slot);
    /// From a tracked node: it is being destroyed.
    void Forget(uint32_t slot);

    /// Cell edge in design units.
    static constexpr float kCell = 64.f;

private:
    struct Entry {
        EnemyLogic* enemy;
        EnemyNode* node; ///< null: untracked, tested directly
        float minX, minY, maxX, maxY;
        int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1; ///< cells it is in (none when cx1 < cx0)
        bool dirty = false;
    };
    void Rebuild(const std::vector<EnemyLogic*>& list);
    void Unhook();
    /// Reads the entry's box from its enemy and moves it to the cells that box covers.
    void Refresh(uint32_t slot);
    void SetCells(uint32_t slot, int cx0, int cy0, int cx1, int cy1);
    static int CellX(float x);
    static int CellY(float y);

    std::vector<Entry> mEntries;      ///< in list order
    std::vector<uint32_t> mUntracked; ///< entries tested directly on every query
    std::vector<std::vector<uint32_t>> mCells;
    std::vector<uint32_t> mDirty;
    std::vector<uint32_t> mCandidates; ///< a query's boxes that hold the point
    const void* mListData = nullptr;
    size_t mListSize = 0;
    bool mStale = true;
};
