#pragma once
// What a table read from a file says of its own damage: rows cut short, cells that are not numbers
// in a column of numbers, numbers too large for any game value. Each kind is said once a table,
// naming the file, the first line and column, and how many; the reader falls back as it always
// does (missing cells read as empty, text as 0) and large numbers are brought back to the bound,
// so no sum of them can overflow.
#include <string>

class OOFormArray;

class TableDamage {
public:
    /// No shipped value comes near (the largest is 30000); sums of a few stay inside an int.
    static constexpr double kMaxMagnitude = 1e8;

    /// Checks (and bounds) form, read from path; the number of damaged cells and rows found.
    static int Check(OOFormArray& form, const std::string& path);
};
