#pragma once
// The profile the save writer saves, shared by the writer and the test that kills it:
// save S holds "KillTest_Serial" = S, gold = S and a filler whose length and letter
// depend on S, so a file mixing two saves, or an old and a new part of one, does
// not pass for a whole save S.
#include <string>

namespace killtest {

constexpr const char* kSerialKey = "KillTest_Serial";
constexpr const char* kFillerKey = "KillTest_Filler";
/// The frame a save was made on, changed on every frame (saved or not) by the buying writer.
constexpr const char* kFrameKey = "KillTest_Frame";

/// 8 to 32 KB, so one save takes several writes to the disk.
inline std::string Filler(int serial)
{
    return std::string(8192 + size_t(serial % 7) * 4096, char('a' + serial % 26));
}

} // namespace killtest
