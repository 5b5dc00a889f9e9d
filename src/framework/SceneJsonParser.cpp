/*
 * Turns JSON text into a document in two passes: a scan that limits bracket depth, then a
 * recursive read whose events feed Builder. Builder keeps finished values in a vector and folds
 * its tail into one object or array at each closing bracket, so a complete text leaves exactly one
 * value. Parse moves that value into the document, whose allocator supplied its memory from the
 * start.
 */
#include "framework/SceneJsonParser.h"

#include <utility>
#include <vector>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace {

// Values being built, innermost last; an object's keys are held as string values before their values.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    // This must be the target document's allocator: the finished values outlive the builder and
    // keep using its memory.
    explicit Builder(rapidjson::Document::AllocatorType& allocator) : mAllocator(allocator) {}

    bool Null() { return Push(rapidjson::Value()); }
    bool Bool(bool b) { return Push(rapidjson::Value(b)); }
    bool Int(int i) { return Push(rapidjson::Value(i)); }
    bool Uint(unsigned u) { return Push(rapidjson::Value(u)); }
    bool Int64(int64_t i) { return Push(rapidjson::Value(i)); }
    bool Uint64(uint64_t u) { return Push(rapidjson::Value(u)); }
    bool Double(double d) { return Push(rapidjson::Value(d)); }
    bool String(const char* s, rapidjson::SizeType n, bool)
    {
        // The characters are copied because s points into the buffer local to Parse, which is gone
        // once Parse returns.
        return Push(rapidjson::Value(s, n, mAllocator));
    }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return String(s, n, copy); }
    // Nothing is pushed on opening; the count given at the closing bracket tells how many values
    // belong to it.
    bool StartObject() { return true; }
    bool StartArray() { return true; }
    bool EndObject(rapidjson::SizeType members)
    {
        rapidjson::Value object(rapidjson::kObjectType);
        // Each member takes two slots, key then value. For {"a":1,"b":[2,3]} the closing ] finds
        // a, 1, b, 2, 3 and folds from slot 5 - 2 = 3; the closing } then finds four slots and
        // folds from 4 - 2 * 2 = 0.
        const size_t first = mValues.size() - 2 * size_t(members);
        for (size_t i = first; i < mValues.size(); i += 2)
            object.AddMember(mValues[i], mValues[i + 1], mAllocator);
        // AddMember has moved the contents out, so this drops only emptied values.
        mValues.resize(first);
        return Push(std::move(object));
    }
    bool EndArray(rapidjson::SizeType elements)
    {
        rapidjson::Value array(rapidjson::kArrayType);
        const size_t first = mValues.size() - size_t(elements);
        array.Reserve(elements, mAllocator);
        for (size_t i = first; i < mValues.size(); ++i)
            array.PushBack(mValues[i], mAllocator);
        mValues.resize(first);
        return Push(std::move(array));
    }

    std::vector<rapidjson::Value> mValues;

private:
    bool Push(rapidjson::Value&& v)
    {
        // Returning true keeps the reader going; a false from a handler would end the parse.
        mValues.push_back(std::move(v));
        return true;
    }
    rapidjson::Document::AllocatorType& mAllocator;
};

// The deepest nesting of arrays and objects outside strings, with where it first passes limit.
bool NestsWithin(const std::string& text, int limit, size_t& at)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 512 the 513th open bracket fails, and at is its offset; at is left
            // alone on success.
            if (++depth > limit) {
                at = i;
                return false;
            }
        } else if (c == '}' || c == ']') {
            // Bracket kinds are not matched and depth may drop below zero; the reader stops with
            // an error at such a stray bracket, before recursing any further.
            --depth;
        }
    }
    return true;
}

} // namespace

bool SceneJsonParser::Parse(const std::string& text, rapidjson::Document& doc, std::string& why,
                            size_t& offset)
{
    doc.SetNull();
    offset = 0;
    if (!NestsWithin(text, kMaxNesting, offset)) {
        why = "nested deeper than " + std::to_string(kMaxNesting);
        return false;
    }
    // In place: strings are decoded inside this copy, never on the reader's stack.
    std::vector<char> buffer(text.begin(), text.end());
    // The in-place stream carries no length and finds its end by this terminator.
    buffer.push_back('\0');
    rapidjson::InsituStringStream stream(buffer.data());
    Builder builder(doc.GetAllocator());
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<rapidjson::kParseInsituFlag>(stream, builder);
    // front() below relies on there being exactly one value.
    if (!result || builder.mValues.size() != 1) {
        why = result ? "not one value" : rapidjson::GetParseError_En(result.Code());
        offset = result.Offset();
        return false;
    }
    // Assigning through the Value base replaces only the root value and leaves the document's
    // allocator, which owns the memory, in place.
    static_cast<rapidjson::Value&>(doc) = std::move(builder.mValues.front());
    return true;
}
