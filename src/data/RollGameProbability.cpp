/*
 * Builds the goods from the table and hands out their ids by group. Prepare fills mRollItems and
 * sets mBroken, which GetRandomItems checks before it walks the table rows again with the same
 * skip tests.
 */
#include "data/RollGameProbability.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"

std::map<int, std::unique_ptr<RollGameItem>> RollGameProbability::mRollItems;
bool RollGameProbability::mBroken = false;

float RollGameItem::getProbability(int times) const
{
    // The clamp keeps the name within the twelve columns Prepare checks for.
    if (times < 0) times = 0;
    if (times > 11) times = 11;
    return _float(engine::format("Chance_%d", times));
}

int RollGameProbability::GroupOf(int id)
{
    return (id >= 1000 && id <= 3999) ? id / 1000 : 0;
}

void RollGameProbability::Prepare()
{
    // This destroys the old items, so pointers got earlier from GetRollGameItem become invalid.
    mRollItems.clear();
    mBroken = false;
    if (!mTableArray) return;
    for (int t = 0; t <= 11; ++t) {
        if (!mTableArray->HasHeader(engine::format("Chance_%d", t))) {
            YM_LOG_WARN("data", "table %s has no column Chance_%d; no rolls", Path(), t);
            mBroken = true;
            return;
        }
    }
    for (int row = 1; row < mTableArray->mRowCount; ++row) {
        if (IsCommentRow(row)) continue;
        int id = mTableArray->GetInt(0, row);
        if (GroupOf(id) == 0) continue;
        // A repeated id keeps its last row here, while GetRandomItems lists it once per row.
        mRollItems[id] = std::make_unique<RollGameItem>(mTableArray->GetValueMap(row));
    }
}

RollGameItem* RollGameProbability::GetRollGameItem(int id)
{
    auto it = mRollItems.find(id);
    return it == mRollItems.end() ? nullptr : it->second.get();
}

std::vector<std::vector<int>> RollGameProbability::GetRandomItems()
{
    std::vector<std::vector<int>> lists(3);
    // Three empty lists are returned, so indexing by group stays valid.
    if (!mTableArray || mBroken) return lists;
    for (int row = 1; row < mTableArray->mRowCount; ++row) {
        if (IsCommentRow(row)) continue;
        int id = mTableArray->GetInt(0, row);
        int group = GroupOf(id);
        if (group == 0) continue;
        lists[static_cast<size_t>(group - 1)].push_back(id);
    }
    // Each position is swapped with a random one. An empty list skips the loop, so the range 0 to
    // -1 is never requested.
    for (size_t g = 0; g < 2; ++g) {
        auto& list = lists[g];
        const int n = static_cast<int>(list.size());
        for (int j = 0; j < n; ++j)
            std::swap(list[static_cast<size_t>(j)],
                      list[static_cast<size_t>(engine::Random::rangeInt(0, n - 1))]);
    }
    return lists;
}
