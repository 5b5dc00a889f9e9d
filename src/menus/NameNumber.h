#pragma once
// Numbers carried in node names ("AreaBtn_2", "Select_1_3", "Level_7"): the
// piece after the given number of "_" read as a whole decimal number. A piece
// that is missing, not all digits, or outside the range gives -1, so a
// misnamed node in a scene file is ignored rather than used as an index.
#include <string>

/// The piece-th "_" piece of name (0 is the first) as an integer in lo..hi, else -1.
int NameNumber(const std::string& name, int piece, int lo, int hi);
