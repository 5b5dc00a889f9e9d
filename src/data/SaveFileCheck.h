#pragma once
// The save's integrity check: a member of the saved dictionary whose value is a
// CRC-32 over a canonical text of every other member (keys sorted, values in the
// JSON form the game's codec writes), so member order and the decoder's choice of
// number type do not change it. Saves written before the check existed carry
// "mSaveVersion" 1 and no check; they are still read. From version 2 on a save
// without a matching check is damaged, so losing the check's member to a
// flipped bit is caught as well.
#include <cstdint>
#include <string>

#include "engine/core/Value.h"

class SaveFileCheck {
public:
    static const char* const kKey;        ///< the member that holds the check
    static const char* const kVersionKey; ///< "mSaveVersion"
    static constexpr int kVersion = 2;    ///< the first version that carries the check

    /// Every member but the check, keys sorted, as one JSON object text ("" when a
    /// value has no JSON form).
    static std::string CanonicalText(const engine::ValueMap& dictionary);
    /// The check's value for the dictionary: 8 lower-case hex digits, "" when it has
    /// no canonical text.
    static std::string Compute(const engine::ValueMap& dictionary);
    /// Makes the dictionary what a reader of its JSON text will get (members whose name
    /// would be written empty dropped) and sets the version and the check; false (nothing
    /// changed) when a value has no JSON form.
    static bool Seal(engine::ValueMap& dictionary);

    enum class Result {
        Matches, ///< the check is there and fits
        Old,     ///< no check, and a version from before the check
        Missing, ///< no check in a save whose version requires one
        Mismatch ///< a check that does not fit the rest
    };
    static Result Verify(const engine::ValueMap& dictionary);
    /// Plain words for a result that is not accepted, for a log line or the inspector.
    static std::string Describe(Result result, const engine::ValueMap& dictionary);

    static uint32_t Crc32(const std::string& bytes);
};
