/*
 * Rolls a pet and two different weapons for a game level by weighted draws. GetRandomWeapons sorts
 * the rows with a positive weight in the level's column into weapon and pet candidates, and draw
 * picks one entry from a list. The first weapon is drawn before the second, because its id decides
 * which candidates remain.
 */
#include "data/GameRandomWeaponProbility.h"

#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"

namespace {
struct Candidate {
    float weight;
    int id;
    int level;
};

std::pair<int, int> draw(const std::vector<Candidate>& from)
{
    std::vector<float> weights;
    weights.reserve(from.size());
    for (const auto& c : from)
        weights.push_back(c.weight);
    int i = engine::Random::choose(weights);
    // A negative index means nothing was picked and becomes the (0, 0) of an unfilled place.
    if (i < 0) return {0, 0};
    return {from[static_cast<size_t>(i)].id, from[static_cast<size_t>(i)].level};
}
} // namespace

std::vector<std::pair<int, int>> GameRandomWeaponProbility::GetRandomWeapons(int level)
{
    std::vector<std::pair<int, int>> result(3, {0, 0});
    if (!mTableArray) return result;
    int column = mTableArray->GetColumn(engine::format("%d", level));
    std::vector<Candidate> weapons, pets;
    if (column >= 0) {
        for (int row = 1; row < mTableArray->mRowCount; ++row) {
            if (IsCommentRow(row)) continue;
            float w = mTableArray->GetFloat(column, row);
            if (!(w > 0.0f)) continue;
            int id = mTableArray->GetInt(0, row);
            int objLevel = mTableArray->GetInt(2, row);
            // Ids outside both ranges, such as 250, take no part in the roll.
            if (id >= 100 && id <= 199)
                weapons.push_back({w, id, objLevel});
            else if (id >= 400 && id <= 799)
                pets.push_back({w, id, objLevel});
        }
    }
    std::pair<int, int> first = draw(weapons);
    // Drawing among the other weapons only is the same as drawing again until
    // a different one comes up, and it ends even when no other weapon exists.
    std::vector<Candidate> others;
    // Comparing ids also removes rows that hold the same weapon at another level.
    for (const auto& c : weapons)
        if (c.id != first.first) others.push_back(c);
    std::pair<int, int> second = first.first != 0 ? draw(others) : std::pair<int, int>{0, 0};
    result[0] = draw(pets);
    result[1] = second;
    result[2] = first;
    return result;
}
