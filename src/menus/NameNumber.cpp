/*
 * Splits the name at underscores and folds the chosen piece into an int digit by digit; parsed
 * values are never negative, so -1 cannot be mistaken for a number that was read.
 */
#include "menus/NameNumber.h"

#include "framework/YmUtils.h"

int NameNumber(const std::string& name, int piece, int lo, int hi)
{
    if (piece < 0) return -1;
    std::vector<std::string> pieces = YmUtils::SpliteString(name, "_");
    if (static_cast<size_t>(piece) >= pieces.size()) return -1;
    const std::string& text = pieces[static_cast<size_t>(piece)];
    // Nine digits at most: the value then always fits an int.
    if (text.empty() || text.size() > 9) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        // "12" goes 1, then 1 * 10 + 2 = 12; leading zeros pass, so "07" gives 7.
        value = value * 10 + (c - '0');
    }
    return value >= lo && value <= hi ? value : -1;
}
