/*
 * Turns JSON text into engine values and back, the text form GameSaver enciphers into the save.
 * Decoding goes through one Decoder, a recursive reader that peeks at the next token, lets the
 * matching parse method consume it and shares a single read position and depth counter. Encoding
 * goes through an Encoder that appends to one string and gives up at the first value without a
 * JSON form. Each thread keeps the text and error position of its last decode, so the error
 * queries must be called on the thread that decoded, before it decodes again.
 */
#include "data/MiniJson.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Token = MiniJson::Token;

namespace {
// This thread's last decode: its text (the decoder reads this copy) and where it failed.
thread_local std::string lastDecode;
// -1 stands for no failure, which is also the answer before a thread's first decode.
thread_local int lastErrorIndex = -1;
} // namespace
const std::string MiniJson::StringNull;
const Value MiniJson::ValueNull;
const ValueMap MiniJson::ValueMapNull;
const ValueVector MiniJson::ValueVectorNull;

namespace {

// Decoding state: one read position into a NUL-terminated text. A zero byte
// ends the text wherever it stands.
class Decoder {
public:
    // Keeps a bare pointer into the text, so the string must outlive the decoder and stay
    // unchanged while it reads.
    explicit Decoder(const std::string& text) : s(text.c_str()) {}

    const char* s;
    size_t pos = 0;
    int depth = 0;

    // Space and the control bytes 1 to 32 all count as blank. The lower bound of 1 stops the loop
    // at the closing zero byte.
    void eatWhitespace()
    {
        while (s[pos] >= 1 && s[pos] <= 32)
            ++pos;
    }

    // Consumes one token, but only the first character of a string or number. The parse methods
    // for those want to start on that character, so callers peek with lookAhead first. None means
    // the end of the text or a character that starts no token, and that character is not consumed.
    Token nextToken()
    {
        eatWhitespace();
        char c = s[pos];
        switch (c) {
        case '\0':
            return Token::None;
        case '{':
            ++pos;
            return Token::CurlyOpen;
        case '}':
            ++pos;
            return Token::CurlyClose;
        case '[':
            ++pos;
            return Token::SquaredOpen;
        case ']':
            ++pos;
            return Token::SquaredClose;
        case ',':
            ++pos;
            return Token::Comma;
        case '"':
            ++pos;
            return Token::String;
        case ':':
            ++pos;
            return Token::Colon;
        case '-':
            ++pos;
            return Token::Number;
        default:
            break;
        }
        if (c >= '0' && c <= '9') {
            ++pos;
            return Token::Number;
        }
        // The words match as prefixes, so "trueish" gives True and leaves "ish" to be read next.
        // strncmp stops at the zero byte and so does not run past the end of a short text.
        if (std::strncmp(s + pos, "false", 5) == 0) {
            pos += 5;
            return Token::False;
        }
        if (std::strncmp(s + pos, "true", 4) == 0) {
            pos += 4;
            return Token::True;
        }
        if (std::strncmp(s + pos, "null", 4) == 0) {
            pos += 4;
            return Token::Null;
        }
        return Token::None;
    }

    // Restores the position, skipped blanks included, so peeking repeatedly costs time but changes
    // nothing.
    Token lookAhead()
    {
        size_t saved = pos;
        Token t = nextToken();
        pos = saved;
        return t;
    }

    // Clears success only when no value starts here, and leaves the position there. A container
    // that breaks off inside comes back empty with success as it was.
    Value parseValue(bool& success)
    {
        switch (lookAhead()) {
        case Token::CurlyOpen:
            return parseObject();
        case Token::SquaredOpen:
            return parseArray();
        case Token::String:
            return Value(parseString());
        case Token::Number:
            return Value(parseNumber());
        case Token::True:
            nextToken();
            return Value(true);
        case Token::False:
            nextToken();
            return Value(false);
        case Token::Null:
            nextToken();
            return Value();
        default:
            break;
        }
        success = false;
        return Value();
    }

    // Deep nesting is cut off like any other malformed container, so that
    // hostile input cannot exhaust the stack.
    static constexpr int kMaxDepth = 512;

    Value parseObject()
    {
        Value result{ValueMap()};
        // A reference into result, so the entries are filled in place and the map is not copied on
        // return.
        ValueMap& map = result.asValueMap();
        nextToken();
        // Objects and arrays share the counter: 512 nested containers are read, the 513th fails.
        // Every exit after this point must lower it again, as the closing brace and failObject do.
        if (++depth > kMaxDepth) return failObject();
        if (depth == 1) {
            // A document is usually one big object (a save file): size its
            // table once from the text length instead of rehashing as it grows.
            size_t remaining = std::strlen(s + pos);
            // Guesses one entry per 24 bytes: 2400 remaining bytes reserve room for 100 entries.
            // The cap of 65536 keeps a huge text from claiming a huge table up front.
            map.reserve(std::min<size_t>(remaining / 24, 1u << 16));
        }
        for (;;) {
            switch (lookAhead()) {
            case Token::None:
                return failObject();
            // Commas are skipped wherever they stand between entries, so doubled, trailing or
            // absent ones do no harm.
            case Token::Comma:
                nextToken();
                continue;
            case Token::CurlyClose:
                nextToken();
                --depth;
                return result;
            default:
                break;
            }
            std::string key = parseString();
            if (key == MiniJson::StringNull || nextToken() != Token::Colon) return failObject();
            bool ok = true;
            Value value = parseValue(ok);
            if (!ok) return failObject();
            // A repeated key keeps its last value: {"a":1,"a":2} gives 2 for a.
            map[std::move(key)] = std::move(value);
        }
    }

    // Same scheme as parseObject without keys: [1,,2] and [1 2] both give two elements.
    Value parseArray()
    {
        Value result{ValueVector()};
        ValueVector& vec = result.asValueVector();
        nextToken();
        if (++depth > kMaxDepth) return failArray();
        for (;;) {
            switch (lookAhead()) {
            case Token::None:
                return failArray();
            case Token::Comma:
                nextToken();
                continue;
            case Token::SquaredClose:
                nextToken();
                --depth;
                return result;
            default:
                break;
            }
            bool ok = true;
            Value value = parseValue(ok);
            if (!ok) return failArray();
            vec.push_back(std::move(value));
        }
    }

    // Drops the entries read so far and leaves the position where reading stopped; an enclosing
    // container stores the empty one and reads on from there.
    Value failObject()
    {
        --depth;
        return Value(ValueMap());
    }
    Value failArray()
    {
        --depth;
        return Value(ValueVector());
    }

    // Reads from the opening quote to just past the closing one. A text that ends first gives what
    // was collected up to there. An escaped character without a case of its own, such as a quote,
    // backslash or slash, stands for itself.
    std::string parseString()
    {
        std::string out;
        eatWhitespace();
        if (s[pos] != '\0') ++pos; // the opening quote, or whatever stands there
        for (;;) {
            // Copy the plain run up to the next quote, backslash or end at once.
            size_t run = pos + std::strcspn(s + pos, "\"\\");
            out.append(s + pos, run - pos);
            pos = run;
            char c = s[pos];
            if (c == '\0') return out;
            ++pos;
            if (c == '"') return out;
            char e = s[pos];
            if (e == '\0') return out;
            ++pos;
            switch (e) {
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u':
                break; // the hex digits that follow stay as plain text
            default:
                out += e;
                break;
            }
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // Collects all digits into one whole number and applies the power of ten once at the end,
    // which avoids a rounding step per decimal. "-1.25e1" gives mantissa 125, places 2 and
    // exponent 1, so scale is -1 and the result -12.5.
    double parseNumber()
    {
        eatWhitespace();
        bool negative = false;
        if (s[pos] == '-') {
            negative = true;
            ++pos;
        }
        double mantissa = 0.0;
        // A leading zero stands alone: of "012" this reads 0 and leaves "12" for the caller.
        if (s[pos] == '0') {
            ++pos;
        } else if (s[pos] >= '1' && s[pos] <= '9') {
            while (digit(s[pos]))
                mantissa = mantissa * 10.0 + (s[pos++] - '0');
        }
        int places = 0;
        // A point without a digit after it is not consumed.
        if (s[pos] == '.' && digit(s[pos + 1])) {
            ++pos;
            while (digit(s[pos])) {
                mantissa = mantissa * 10.0 + (s[pos++] - '0');
                ++places;
            }
        }
        long exponent = 0;
        if (s[pos] == 'e' || s[pos] == 'E') {
            // Looks ahead with its own index, so an "e" without digits stays unread and the number
            // ends before it.
            size_t p = pos + 1;
            bool expNegative = false;
            if (s[p] == '+' || s[p] == '-') expNegative = s[p++] == '-';
            if (digit(s[p])) {
                while (digit(s[p])) {
                    // Digits past this limit are skipped but still consumed. The exponent stays at
                    // or below 999999, so it cannot overflow a long.
                    if (exponent < 100000) exponent = exponent * 10 + (s[p] - '0');
                    ++p;
                }
                if (expNegative) exponent = -exponent;
                pos = p;
            }
        }
        long scale = exponent - places;
        double value = mantissa;
        // Zero is settled first, because zero times an infinite power of ten would be nan.
        if (mantissa == 0.0) {
            value = 0.0;
        } else if (scale < 0) {
            // Dividing by an exact power of ten rounds better than multiplying by its inverse.
            value = -scale <= 308 ? mantissa / std::pow(10.0, static_cast<double>(-scale))
                                  : mantissa / 1e308 / std::pow(10.0, static_cast<double>(-scale - 308));
        } else if (scale > 0) {
            value = mantissa * std::pow(10.0, static_cast<double>(scale));
        }
        // Too large for a double: keep the largest finite one, so that what
        // was read can always be written again.
        if (std::isinf(value)) value = DBL_MAX;
        return negative ? -value : value;
    }
};

// A false result from any method means the whole encoding failed; out then holds a partial text
// that must be thrown away.
class Encoder {
public:
    std::string out;

    bool value(const Value& v)
    {
        switch (v.getType()) {
        case Value::Type::NONE:
            out += "null";
            return true;
        case Value::Type::BOOLEAN:
            out += v.asBool() ? "true" : "false";
            return true;
        case Value::Type::INTEGER:
            appendInt(v.asInt());
            return true;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            return number(v.asDouble());
        case Value::Type::STRING:
            string(v.asString());
            return true;
        case Value::Type::VECTOR:
            return array(v.asValueVector());
        case Value::Type::MAP:
            return dictionary(v.asValueMap());
        // One such value, however deep, makes the whole text fail instead of being left out
        // silently.
        case Value::Type::BYTE:
        case Value::Type::INT_KEY_MAP:
            return false;
        }
        return false;
    }

    bool dictionary(const ValueMap& map)
    {
        out += '{';
        bool first = true;
        for (const auto& entry : map) {
            if (!first) out += ',';
            first = false;
            string(entry.first);
            out += ':';
            if (!value(entry.second)) return false;
        }
        out += '}';
        return true;
    }

    bool array(const ValueVector& vec)
    {
        out += '[';
        bool first = true;
        for (const auto& v : vec) {
            if (!first) out += ',';
            first = false;
            if (!value(v)) return false;
        }
        out += ']';
        return true;
    }

    void appendInt(int i)
    {
        char buf[16];
        int n = std::snprintf(buf, sizeof buf, "%d", i);
        out.append(buf, static_cast<size_t>(n));
    }

    // Whole numbers are written without a decimal point, the others with printf's six decimals:
    // 3.0 gives "3", 0.5 gives "0.500000" and 0.0000005 gives "5.000000e-07".
    bool number(double v)
    {
        // Infinity and nan have no JSON form; writing them would make a text
        // that reads back as something else.
        if (!std::isfinite(v)) return false;
        const double eps = std::ldexp(1.0, -52);
        // The range test must come before the cast, since converting a double outside int range is
        // undefined.
        if (v >= -2147483648.0 && v <= 2147483647.0) {
            int i = static_cast<int>(v);
            if (std::fabs(v - i) <= eps) {
                appendInt(i);
                return true;
            }
        }
        // The largest double has 309 digits before the point, so "%.0f" fits with its sign and
        // zero byte.
        char buf[400];
        int n;
        if (std::fabs(v - std::floor(v)) <= eps)
            n = std::snprintf(buf, sizeof buf, "%.0f", v);
        else if (std::fabs(v) < 0.000001 || std::fabs(v) > 1000000000.0)
            n = std::snprintf(buf, sizeof buf, "%e", v);
        else
            n = std::snprintf(buf, sizeof buf, "%f", v);
        if (n < 0 || static_cast<size_t>(n) >= sizeof buf) return false;
        out.append(buf, static_cast<size_t>(n));
        return true;
    }

    void string(const std::string& text)
    {
        out += '"';
        // Walks by length, not to a zero byte, so text after an embedded zero is still written.
        const char* p = text.data();
        const char* end = p + text.size();
        while (p < end) {
            const char* run = p;
            // The unsigned cast matters: where char is signed, the bytes of UTF-8 letters are
            // negative and would be dropped as control bytes.
            while (run < end && static_cast<unsigned char>(*run) >= 32 && *run != '"' && *run != '\\')
                ++run;
            out.append(p, static_cast<size_t>(run - p));
            if (run == end) break;
            char c = *run;
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                break; // other control bytes, the zero byte included, are left out
            }
            p = run + 1;
        }
        out += '"';
    }
};

} // namespace

// Reads the first value in the text and does not look at what follows it. GameSaver therefore has
// SaveFileText::CheckText judge a save before decoding it.
Value MiniJson::jsonDecode(const std::string& text)
{
    lastDecode = text;
    if (text == StringNull) return Value();
    // Reads the kept copy, so the error position and the snippet refer to the same bytes.
    Decoder d(lastDecode);
    bool success = true;
    Value result = d.parseValue(success);
    lastErrorIndex = success ? -1 : static_cast<int>(d.pos);
    return result;
}

std::string MiniJson::jsonEncode(const ValueMap& map)
{
    Encoder e;
    // Even an empty map encodes to "{}", so an empty result can only mean failure;
    // EncodeDictionary in GameSaver relies on that. The explicit move is needed because a member
    // in a conditional expression would be copied.
    return e.dictionary(map) ? std::move(e.out) : std::string();
}

std::string MiniJson::jsonEncode(const Value& value)
{
    Encoder e;
    return e.value(value) ? std::move(e.out) : std::string();
}

std::string MiniJson::jsonEncode(const ValueVector& vector)
{
    Encoder e;
    return e.array(vector) ? std::move(e.out) : std::string();
}

bool MiniJson::lastDecodeSuccessful()
{
    return lastErrorIndex == -1;
}

int MiniJson::getLastErrorIndex()
{
    return lastErrorIndex;
}

// Shows up to 5 bytes before the error position and 15 after it, cut to the text: position 0 in a
// text of 100 bytes gives bytes 0 to 15.
std::string MiniJson::getLastErrorSnippet()
{
    if (lastErrorIndex == -1) return "";
    long len = static_cast<long>(lastDecode.size());
    long from = lastErrorIndex - 5 < 0 ? 0 : lastErrorIndex - 5;
    long to = lastErrorIndex + 15 < len - 1 ? lastErrorIndex + 15 : len - 1;
    if (to < from) return "";
    return lastDecode.substr(static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
}
