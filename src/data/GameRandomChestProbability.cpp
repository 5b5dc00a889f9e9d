/*
 * Draws one chest outcome for a level: the level's row gives the weights, and the drawn column's
 * header gives the id after its first underscore, with gold as the answer when any step fails.
 */
#include "data/GameRandomChestProbability.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"

int GameRandomChestProbability::GetRandomID(int level)
{
    int row = DataRow(engine::format("%d", level));
    if (row < 0) return kGold;
    mTableArray->SetCurrentRow(row);
    std::vector<float> weights;
    bool anyPositive = false;
    for (int c = 1; c < mTableArray->mColumnCount; ++c) {
        float w = mTableArray->GetFloat(c, -1);
        if (!(w > 0.0f)) w = 0.0f; // negative weights would skew the draw
        anyPositive = anyPositive || w > 0.0f;
        weights.push_back(w);
    }
    if (!anyPositive) return kGold;
    int i = engine::Random::choose(weights);
    if (i < 0) return kGold;
    // Weights start at column 1, so index 0 belongs to column 1.
    std::string header = mTableArray->GetString(i + 1, 0);
    size_t cut = header.find('_');
    if (cut == std::string::npos) return kGold;
    return OOFormArray::ToInt(header.substr(cut + 1));
}
