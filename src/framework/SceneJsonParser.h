#pragma once
// Scene-file text into a RapidJSON document without RapidJSON's own stacks: the first push onto
// an empty one (every parse, the document's and the iterative reader's) does arithmetic on a null
// pointer. The text is parsed in place by the recursive reader into a builder of our own, after a
// scan that refuses nesting too deep for that recursion.
#include <cstddef>
#include <string>

#include <rapidjson/document.h>

class SceneJsonParser {
public:
    /// Deeper than any scene file (a node is about three levels: object, children, object).
    static constexpr int kMaxNesting = 512;

    /// Fills doc from text; false with why (and the byte offset) when it is not JSON or nests deeper
    /// than kMaxNesting. doc is null then.
    static bool Parse(const std::string& text, rapidjson::Document& doc, std::string& why, size_t& offset);
};
