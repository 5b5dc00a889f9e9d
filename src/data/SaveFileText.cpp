/*
 * Decides whether a save text is complete, and converts a save to and from a readable text.
 * CheckText runs a StrictReader: one position moves forward through mutually recursive methods,
 * and the first false returns straight up to Run, which turns the position and the cutShort flag
 * into a status. ToReadable and FromReadable go through MiniJson and do not use the strict reader,
 * so a caller that needs completeness has to call CheckText itself.
 */
#include "data/SaveFileText.h"

#include <algorithm>
#include <vector>

#include "data/MiniJson.h"

namespace {

// A recursive-descent reader that only checks: it stops at the first byte that
// cannot stand where it is, or at the end of a text that is not finished yet.
class StrictReader {
public:
    explicit StrictReader(const std::string& text) : s(text) {}

    SaveFileText::Check Run()
    {
        using Status = SaveFileText::Check::Status;
        Blanks();
        if (pos == s.size()) return {Status::Empty, 0};
        // Remembered before Value moves on, because the kind of value matters only once the text
        // is complete: [1] gives NotObject, but [1] x gives BadByte at offset 4.
        const bool object = s[pos] == '{';
        if (!Value(0)) return {cutShort ? Status::CutShort : Status::BadByte, cutShort ? s.size() : pos};
        Blanks();
        if (pos != s.size()) return {Status::BadByte, pos};
        return {object ? Status::Whole : Status::NotObject, 0};
    }

private:
    // The codec's own nesting limit: deeper text is not something it wrote.
    static constexpr int kMaxDepth = 512;

    const std::string& s;
    size_t pos = 0;
    // Set only by End, when a byte was needed and none was left. It separates CutShort from
    // BadByte, so places where the text may properly end compare pos with s.size() directly.
    bool cutShort = false;

    bool End()
    {
        if (pos < s.size()) return false;
        cutShort = true;
        return true;
    }
    void Blanks()
    {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r'))
            ++pos;
    }
    bool Expect(char c)
    {
        Blanks();
        if (End() || s[pos] != c) return false;
        ++pos;
        return true;
    }
    bool Value(int depth)
    {
        Blanks();
        if (End()) return false;
        switch (s[pos]) {
        case '{':
            return Container(depth, '}', true);
        case '[':
            return Container(depth, ']', false);
        case '"':
            return String();
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case 'n':
            return Word("null");
        default:
            return Number();
        }
    }
    bool Container(int depth, char close, bool members)
    {
        // The outermost container has depth 0, so 512 nested ones pass and the 513th is refused at
        // its opening bracket. This also bounds the recursion.
        if (depth >= kMaxDepth) return false;
        ++pos;
        Blanks();
        if (End()) return false;
        if (s[pos] == close) {
            ++pos;
            return true;
        }
        for (;;) {
            if (members) {
                Blanks();
                // After a comma another member is required, so {"a":1,} fails at offset 7, the
                // closing brace.
                if (End() || s[pos] != '"') return false;
                const size_t key = pos;
                if (!String()) return false;
                // The codec drops the whole object at an empty member name.
                if (pos == key + 2) {
                    // The position goes back so that {"":1} reports offset 1, the opening quote of
                    // the name, and not the colon.
                    pos = key;
                    return false;
                }
                if (!Expect(':')) return false;
            }
            if (!Value(depth + 1)) return false;
            Blanks();
            if (End()) return false;
            if (s[pos] == close) {
                ++pos;
                return true;
            }
            if (s[pos] != ',') return false;
            ++pos;
        }
    }
    bool String()
    {
        ++pos; // the opening quote
        for (;;) {
            if (End()) return false;
            char c = s[pos];
            if (c == '\0') return false; // the encoder never writes one; the codec would stop there
            ++pos;
            if (c == '"') return true;
            if (c == '\\') {
                if (End()) return false;
                if (s[pos] == '\0') return false;
                ++pos;
            }
        }
    }
    bool Word(const char* word)
    {
        for (const char* w = word; *w; ++w, ++pos) {
            if (End()) return false;
            if (s[pos] != *w) return false;
        }
        return true;
    }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    bool Digits()
    {
        if (End()) return false;
        if (!Digit(s[pos])) return false;
        while (pos < s.size() && Digit(s[pos]))
            ++pos;
        return true;
    }
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? ; a number at the very end of
    // the text is cut short (a save's text always ends with its closing brace).
    bool Number()
    {
        if (s[pos] == '-') ++pos;
        if (End()) return false;
        // A leading zero stands alone: in 01 the number ends after the 0, and the caller then
        // refuses the 1.
        if (s[pos] == '0')
            ++pos;
        else if (!Digits())
            return false;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            if (!Digits()) return false;
        }
        if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
            ++pos;
            if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
            if (!Digits()) return false;
        }
        return true;
    }
};

} // namespace

SaveFileText::Check SaveFileText::CheckText(const std::string& text)
{
    return StrictReader(text).Run();
}

std::string SaveFileText::ToReadable(const engine::ValueMap& dictionary)
{
    std::vector<const engine::ValueMap::value_type*> entries;
    entries.reserve(dictionary.size());
    for (const auto& e : dictionary)
        entries.push_back(&e);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string out = "{\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string value = MiniJson::jsonEncode(entries[i]->second);
        // One value without a JSON form voids the whole text, so no member is silently left out.
        if (value.empty()) return "";
        out += "  " + MiniJson::jsonEncode(engine::Value(entries[i]->first)) + ": " + value;
        out += i + 1 < entries.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

bool SaveFileText::FromReadable(const std::string& text, engine::ValueMap& out)
{
    engine::Value v = MiniJson::jsonDecode(text);
    // out is assigned only on success, so a refusal leaves the caller's map as it was. The text
    // ToReadable gives for an empty dictionary is refused here too.
    if (v.getType() != engine::Value::Type::MAP || v.asValueMap().empty()) return false;
    out = std::move(v.asValueMap());
    return true;
}
