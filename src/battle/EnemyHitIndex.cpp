#include "battle/EnemyHitIndex.h"

#include <algorithm>
#include <cmath>

#include "battle/EnemyLogic.h"
#include "battle/EnemyNode.h"

namespace {
// The grid covers the field and a wide margin; boxes and points beyond it fall in its edge cells, which
// keeps every answer (a box that holds a point shares the point's clamped cell).
constexpr float kOriginX = -512.f, kOriginY = -512.f;
constexpr int kColumns = 48, kRows = 32;
/// A box over more cells than this is tested directly rather than filed in each.
constexpr int kMaxCells = 64;

int Cell(float v, float origin, int count)
{
    const double c = std::floor((double(v) - double(origin)) / double(EnemyHitIndex::kCell));
    if (!(c > 0.0)) return 0; // NaN too (such a box is tested directly anyway)
    return c >= double(count - 1) ? count - 1 : int(c);
}
} // namespace

int EnemyHitIndex::CellX(float x)
{
    return Cell(x, kOriginX, kColumns);
}

int EnemyHitIndex::CellY(float y)
{
    return Cell(y, kOriginY, kRows);
}

EnemyHitIndex::~EnemyHitIndex()
{
    Unhook();
}

void EnemyHitIndex::Unhook()
{
    for (Entry& e : mEntries)
        if (e.node) e.node->SetHitIndex(nullptr, 0);
}

void EnemyHitIndex::Moved(uint32_t slot)
{
    if (slot >= mEntries.size() || mEntries[slot].dirty) return;
    mEntries[slot].dirty = true;
    mDirty.push_back(slot);
}

void EnemyHitIndex::Forget(uint32_t slot)
{
    // The node goes: its enemy can only be tested directly now (its box is at the origin, as the hit test
    // takes a missing node).
    if (slot >= mEntries.size()) return;
    Entry& e = mEntries[slot];
    e.node = nullptr;
    SetCells(slot, 0, 0, -1, -1);
    mUntracked.push_back(slot);
}

void EnemyHitIndex::SetCells(uint32_t slot, int cx0, int cy0, int cx1, int cy1)
{
    Entry& e = mEntries[slot];
    if (e.cx0 == cx0 && e.cy0 == cy0 && e.cx1 == cx1 && e.cy1 == cy1) return;
    for (int cy = e.cy0; cy <= e.cy1; ++cy)
        for (int cx = e.cx0; cx <= e.cx1; ++cx) {
            std::vector<uint32_t>& cell = mCells[size_t(cy * kColumns + cx)];
            auto it = std::find(cell.begin(), cell.end(), slot);
            if (it != cell.end()) {
                *it = cell.back();
                cell.pop_back();
            }
        }
    e.cx0 = cx0;
    e.cy0 = cy0;
    e.cx1 = cx1;
    e.cy1 = cy1;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx)
            mCells[size_t(cy * kColumns + cx)].push_back(slot);
}

void EnemyHitIndex::Refresh(uint32_t slot)
{
    Entry& e = mEntries[slot];
    e.dirty = false;
    if (!e.node) return;
    // The arithmetic of BattleObject::PointInBox, to the bit.
    const engine::Vec2 p = e.node->getPosition();
    const float w = e.enemy->mHitBox.size.width;
    const float h = e.enemy->mHitBox.size.height;
    e.minX = p.x - w / 2.f;
    e.minY = p.y - h / 2.f;
    e.maxX = e.minX + w;
    e.maxY = e.minY + h;
    const bool finite =
        std::isfinite(e.minX) && std::isfinite(e.minY) && std::isfinite(e.maxX) && std::isfinite(e.maxY);
    const int cx0 = CellX(e.minX), cx1 = CellX(e.maxX), cy0 = CellY(e.minY), cy1 = CellY(e.maxY);
    if (!finite || cx1 < cx0 || cy1 < cy0 || (cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCells) {
        // Tested directly from now on: the node no longer needs to tell its moves.
        e.node->SetHitIndex(nullptr, 0);
        e.node = nullptr;
        SetCells(slot, 0, 0, -1, -1);
        mUntracked.push_back(slot);
        return;
    }
    SetCells(slot, cx0, cy0, cx1, cy1);
}

void EnemyHitIndex::Rebuild(const std::vector<EnemyLogic*>& list)
{
    Unhook();
    mEntries.clear();
    mUntracked.clear();
    mDirty.clear();
    mCells.resize(size_t(kColumns * kRows));
    for (std::vector<uint32_t>& cell : mCells)
        cell.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        EnemyLogic* enemy = list[i];
        auto* node = dynamic_cast<EnemyNode*>(enemy->getOwner());
        // A node another index keeps (a second battle manager's list) is tested directly here.
        if (node && node->GetHitIndex()) node = nullptr;
        mEntries.push_back(Entry{enemy, node, 0.f, 0.f, 0.f, 0.f});
        const uint32_t slot = static_cast<uint32_t>(i);
        if (!node) {
            mUntracked.push_back(slot);
            continue;
        }
        node->SetHitIndex(this, slot);
        Refresh(slot);
    }
    mListData = list.data();
    mListSize = list.size();
    mStale = false;
}

EnemyLogic* EnemyHitIndex::FirstAt(const std::vector<EnemyLogic*>& list, const engine::Vec2& p)
{
    if (mStale || list.data() != mListData || list.size() != mListSize) Rebuild(list);
    // Refresh may move an entry to the untracked list, never back: the walk is over a stable list.
    for (size_t i = 0; i < mDirty.size(); ++i)
        Refresh(mDirty[i]);
    mDirty.clear();
    mCandidates.clear();
    for (uint32_t slot : mCells[size_t(CellY(p.y) * kColumns + CellX(p.x))]) {
        const Entry& e = mEntries[slot];
        if (p.x >= e.minX && p.x <= e.maxX && p.y >= e.minY && p.y <= e.maxY) mCandidates.push_back(slot);
    }
    for (uint32_t slot : mUntracked)
        if (mEntries[slot].enemy->PointInBox(p)) mCandidates.push_back(slot);
    if (mCandidates.empty()) return nullptr;
    std::sort(mCandidates.begin(), mCandidates.end());
    for (uint32_t slot : mCandidates) {
        EnemyLogic* e = mEntries[slot].enemy;
        if (e->PointInBox(p) && e->canAttack()) return e;
    }
    return nullptr;
}
