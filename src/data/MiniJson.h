#pragma once
// Small, lenient JSON text codec over engine::Value. Decoding never fails
// loudly: bad input gives null, empty containers or a truncated value, and
// the position of a top-level failure is kept. Encoding gives "" for what
// has no JSON form. The last-decode state is each thread's own: the save's
// writer thread reads saves while the game decodes on its own thread.
#include <string>

#include "engine/core/Value.h"

class MiniJson {
public:
    enum class Token {
        None,
        CurlyOpen,
        CurlyClose,
        SquaredOpen,
        SquaredClose,
        Colon,
        Comma,
        String,
        Number,
        True,
        False,
        Null
    };

    static const std::string StringNull;
    static const engine::Value ValueNull;
    static const engine::ValueMap ValueMapNull;
    static const engine::ValueVector ValueVectorNull;

    static engine::Value jsonDecode(const std::string& text);
    static std::string jsonEncode(const engine::ValueMap& map);
    static std::string jsonEncode(const engine::Value& value);
    static std::string jsonEncode(const engine::ValueVector& vector);

    /// Whether this thread's last decode succeeded, and where it failed (-1 after a success).
    static bool lastDecodeSuccessful();
    static int getLastErrorIndex();
    /// Up to 5 characters before and 15 after the failure position; "" after a success.
    static std::string getLastErrorSnippet();
};
