/*
 * Checks a parsed table in place and writes at most one warning for each kind of damage. One pass
 * goes by row and finds rows with fewer cells than the table has columns; a second goes by column,
 * decides whether the column holds numbers, then tests its filled cells. Each kind gathers in a
 * FirstOf, which keeps the first find and a count, so the warnings wait until both passes are
 * done. Only too-large numbers change the form, so bounded values are there only for code that
 * reads it afterwards.
 */
#include "data/TableDamage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/OOFormArray.h"
#include "engine/core/Log.h"

namespace {
const char* const kTag = "data";

// The whole cell as a decimal number (no blanks, no hexadecimal, no inf or nan).
bool IsNumber(const std::string& cell, double& value)
{
    if (cell.empty()) return false;
    const char c = cell[0];
    // strtod alone would skip leading blanks and take 0x1F, inf and nan, hence the tests before
    // it; 1e5 still passes.
    if (!(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9'))) return false;
    for (char d : cell)
        if (d == 'x' || d == 'X' || d == 'n' || d == 'N' || d == 'i' || d == 'I') return false;
    char* end = nullptr;
    value = std::strtod(cell.c_str(), &end);
    // The number must reach the end of the cell: 12abc stops at the a, and a lone minus converts
    // nothing, so both fail.
    return end && *end == '\0';
}

struct FirstOf {
    int count = 0;
    int row = 0;
    int column = 0;
    std::string cell;
    void Note(int r, int c, const std::string& text)
    {
        if (count++ == 0) {
            row = r;
            column = c;
            cell = text.substr(0, 40);
        }
    }
};
} // namespace

int TableDamage::Check(OOFormArray& form, const std::string& path)
{
    FirstOf shortRows, notNumbers, tooLarge;
    int shortCells = 0;
    for (int row = 1; row < form.mRowCount; ++row) {
        if (form.IsCommentRow(row) || static_cast<size_t>(row) >= form.mCellsInText.size()) continue;
        const int cells = form.mCellsInText[static_cast<size_t>(row)];
        if (cells < form.mColumnCount) {
            if (shortRows.count == 0) shortCells = cells;
            shortRows.Note(row, 0, "");
        }
    }
    for (int column = 0; column < form.mColumnCount; ++column) {
        // A column of numbers: most of its filled cells are numbers.
        int filled = 0, numbers = 0;
        double value = 0;
        for (int row = 1; row < form.mRowCount; ++row) {
            if (form.IsCommentRow(row)) continue;
            const std::string cell = form.GetString(column, row);
            if (cell.empty()) continue;
            ++filled;
            if (IsNumber(cell, value)) ++numbers;
        }
        // A tie is not enough: 2 numbers in 3 filled cells give 4 > 3 and the column is checked, 1
        // in 2 gives 2 <= 2 and it passes as text.
        if (filled == 0 || numbers * 2 <= filled) continue;
        for (int row = 1; row < form.mRowCount; ++row) {
            if (form.IsCommentRow(row)) continue;
            const std::string cell = form.GetString(column, row);
            if (cell.empty()) continue;
            if (!IsNumber(cell, value)) {
                notNumbers.Note(row, column, cell);
            } else if (std::fabs(value) > kMaxMagnitude) {
                tooLarge.Note(row, column, cell);
                char bound[32];
                std::snprintf(bound, sizeof bound, "%.0f", value < 0 ? -kMaxMagnitude : kMaxMagnitude);
                // The sign is kept: -250000000 becomes -100000000.
                form.SetString(column, row, bound);
            }
        }
    }
    auto columnName = [&form](int column) { return form.GetString(column, 0); };
    if (shortRows.count)
        YM_LOG_WARN_ONCE(kTag,
                         "table %s line %d has %d of its %d cells (cut short?); the missing cells read as "
                         "empty (%d such rows)",
                         path.c_str(), shortRows.row + 1, shortCells, form.mColumnCount, shortRows.count);
    if (notNumbers.count)
        YM_LOG_WARN_ONCE(kTag, "table %s line %d, column %s: '%s' is not a number; read as 0 (%d such cells)",
                         path.c_str(), notNumbers.row + 1, columnName(notNumbers.column).c_str(),
                         notNumbers.cell.c_str(), notNumbers.count);
    if (tooLarge.count)
        YM_LOG_WARN_ONCE(
            kTag,
            "table %s line %d, column %s: %s is beyond the %.0f a game value may be; read as that "
            "bound (%d such cells)",
            path.c_str(), tooLarge.row + 1, columnName(tooLarge.column).c_str(), tooLarge.cell.c_str(),
            kMaxMagnitude, tooLarge.count);
    return shortRows.count + notNumbers.count + tooLarge.count;
}
