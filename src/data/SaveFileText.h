#pragma once
// The text forms of a save: whether a deciphered save text is whole, and the
// readable one-member-per-line form the save inspector shows and reads back.
// The file format itself stays GameSaver's.
#include <cstddef>
#include <string>

#include "engine/core/Value.h"

class SaveFileText {
public:
    /// What a strict reading of a deciphered save text found. The game's JSON
    /// codec is lenient (a cut-off object decodes as what was read so far), so
    /// a save is taken only when this says Whole.
    struct Check {
        enum class Status {
            Whole,    ///< exactly one complete JSON object, nothing after it but blanks
            Empty,    ///< no bytes at all, or only blanks
            CutShort, ///< every byte fits, but the text ends before the object is complete
            BadByte,  ///< the byte at offset cannot stand there (garbled, another key, two writes mixed)
            NotObject ///< a complete JSON value that is not an object
        };
        Status status = Status::Empty;
        size_t offset = 0; ///< BadByte: the first byte that does not fit; CutShort: the text's length
        bool whole() const { return status == Status::Whole; }
    };
    /// Strict JSON syntax, as the game's encoder writes it and its codec reads it back
    /// in full: any byte but zero inside strings, any escaped byte, no empty member
    /// names (the codec drops the object there), nesting up to the codec's depth limit.
    static Check CheckText(const std::string& text);

    /// One member per line, keys sorted; "" when a value has no JSON form.
    static std::string ToReadable(const engine::ValueMap& dictionary);
    /// Reads a JSON object (any layout the codec accepts); false unless the
    /// text is an object with at least one member.
    static bool FromReadable(const std::string& text, engine::ValueMap& out);
};
