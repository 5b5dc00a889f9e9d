/*
 * Implements a tagged union in which mType says which member of mField is live. Strings, vectors
 * and both map kinds live in a heap object owned by exactly one Value, while the other kinds sit
 * in the union itself. Copying goes through copyFrom, which duplicates the payload; moving hands
 * the pointer over and leaves the source NONE. The destructor, move assignment and reset() depend
 * on clear() to free the old payload. Const readers convert on the fly without changing the value,
 * whereas the non-const container accessors may replace it.
 */
#include "engine/core/Value.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

const Value Value::Null;

namespace {
// The const accessors return references, so a mismatch needs an object that outlives the call;
// these three serve every Value.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Out-of-range numbers saturate instead of wrapping (or being undefined).
int clampToInt(double v)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (!(v == v)) return 0; // NaN
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2, while 3e9 was already cut to INT_MAX
    // above.
    return static_cast<int>(v);
}

// Leading decimal integer, as atoi reads it; 0 when the text does not start with one.
int leadingInt(const std::string& s)
{
    // strtoll itself saturates at the long long limits, so the two tests below cover longer digit
    // runs too: "12abc" gives 12, "99999999999" gives INT_MAX.
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
double leadingDouble(const std::string& s)
{
    return std::atof(s.c_str());
}
} // namespace

Value::Value() = default;
Value::Value(unsigned char v) : mType(Type::BYTE)
{
    mField.byteVal = v;
}
Value::Value(int v) : mType(Type::INTEGER)
{
    mField.intVal = v;
}
Value::Value(float v) : mType(Type::FLOAT)
{
    mField.floatVal = v;
}
Value::Value(double v) : mType(Type::DOUBLE)
{
    mField.doubleVal = v;
}
Value::Value(bool v) : mType(Type::BOOLEAN)
{
    mField.boolVal = v;
}
Value::Value(const char* v) : mType(Type::STRING)
{
    // Building a std::string from a null pointer is undefined, so null becomes the empty string.
    mField.strVal = new std::string(v ? v : "");
}
Value::Value(const std::string& v) : mType(Type::STRING)
{
    mField.strVal = new std::string(v);
}
void Value::setString(const std::string& v)
{
    // For another kind, the temporary below copies v before the old payload is freed, so v may be
    // a string held inside this value's own container.
    if (mType == Type::STRING) {
        *mField.strVal = v;
        return;
    }
    *this = Value(v);
}

Value::Value(std::string&& v) : mType(Type::STRING)
{
    mField.strVal = new std::string(std::move(v));
}
Value::Value(const ValueVector& v) : mType(Type::VECTOR)
{
    mField.vectorVal = new ValueVector(v);
}
Value::Value(ValueVector&& v) : mType(Type::VECTOR)
{
    // The holder is still a new allocation; only the contents are moved.
    mField.vectorVal = new ValueVector(std::move(v));
}
Value::Value(const ValueMap& v) : mType(Type::MAP)
{
    mField.mapVal = new ValueMap(v);
}
Value::Value(ValueMap&& v) : mType(Type::MAP)
{
    mField.mapVal = new ValueMap(std::move(v));
}
Value::Value(const ValueMapIntKey& v) : mType(Type::INT_KEY_MAP)
{
    mField.intKeyMapVal = new ValueMapIntKey(v);
}
Value::Value(ValueMapIntKey&& v) : mType(Type::INT_KEY_MAP)
{
    mField.intKeyMapVal = new ValueMapIntKey(std::move(v));
}
Value::Value(const Value& o)
{
    copyFrom(o);
}
// Being noexcept lets a growing ValueVector move its elements instead of deep-copying them.
Value::Value(Value&& o) noexcept : mType(o.mType), mField(o.mField)
{
    // Both values hold the same pointer here; unless the source is emptied, both destructors would
    // delete it.
    o.mType = Type::NONE;
    o.mField = {};
}
Value::~Value()
{
    clear();
}

Value& Value::operator=(const Value& o)
{
    if (this != &o) {
        // Copying before anything is freed lets o be an element of this value's own container, and
        // leaves this value unchanged if an allocation throws.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept
{
    // Without this test a self-move would free the payload and end as NONE.
    if (this != &o) {
        clear();
        mType = o.mType;
        mField = o.mField;
        o.mType = Type::NONE;
        o.mField = {};
    }
    return *this;
}

// Overwrites mField without freeing it, so this value must own no payload on entry. Copying a
// container copies its Values, which come back here, so nested data is duplicated at every level.
void Value::copyFrom(const Value& o)
{
    mType = o.mType;
    switch (o.mType) {
    case Type::STRING:
        mField.strVal = new std::string(*o.mField.strVal);
        break;
    case Type::VECTOR:
        mField.vectorVal = new ValueVector(*o.mField.vectorVal);
        break;
    case Type::MAP:
        mField.mapVal = new ValueMap(*o.mField.mapVal);
        break;
    case Type::INT_KEY_MAP:
        mField.intKeyMapVal = new ValueMapIntKey(*o.mField.intKeyMapVal);
        break;
    default:
        mField = o.mField;
        break;
    }
}

// Deleting a container destroys its Values, which clears nested payloads in turn. Ending as NONE
// makes a second call harmless.
void Value::clear()
{
    switch (mType) {
    case Type::STRING:
        delete mField.strVal;
        break;
    case Type::VECTOR:
        delete mField.vectorVal;
        break;
    case Type::MAP:
        delete mField.mapVal;
        break;
    case Type::INT_KEY_MAP:
        delete mField.intKeyMapVal;
        break;
    default:
        break;
    }
    mType = Type::NONE;
    mField = {};
}

bool Value::operator==(const Value& o) const
{
    // No conversion between kinds: integer 1 and double 1.0 are unequal. Containers compare their
    // elements through this same operator.
    if (mType != o.mType) return false;
    switch (mType) {
    case Type::NONE:
        return true;
    case Type::BYTE:
        return mField.byteVal == o.mField.byteVal;
    case Type::INTEGER:
        return mField.intVal == o.mField.intVal;
    case Type::FLOAT:
        return mField.floatVal == o.mField.floatVal;
    case Type::DOUBLE:
        return mField.doubleVal == o.mField.doubleVal;
    case Type::BOOLEAN:
        return mField.boolVal == o.mField.boolVal;
    case Type::STRING:
        return *mField.strVal == *o.mField.strVal;
    case Type::VECTOR:
        return *mField.vectorVal == *o.mField.vectorVal;
    case Type::MAP:
        return *mField.mapVal == *o.mField.mapVal;
    case Type::INT_KEY_MAP:
        return *mField.intKeyMapVal == *o.mField.intKeyMapVal;
    }
    return false;
}

bool Value::isNumber() const
{
    // BOOLEAN is left out, although asInt() and asDouble() convert it to 1 or 0.
    return mType == Type::BYTE || mType == Type::INTEGER || mType == Type::FLOAT || mType == Type::DOUBLE;
}

unsigned char Value::asByte() const
{
    // Keeps the low eight bits rather than saturating: 300 gives 44 and -1 gives 255.
    return static_cast<unsigned char>(asInt());
}

int Value::asInt() const
{
    switch (mType) {
    case Type::BYTE:
        return mField.byteVal;
    case Type::INTEGER:
        return mField.intVal;
    case Type::FLOAT:
        return clampToInt(mField.floatVal);
    case Type::DOUBLE:
        return clampToInt(mField.doubleVal);
    case Type::BOOLEAN:
        return mField.boolVal ? 1 : 0;
    case Type::STRING:
        return leadingInt(*mField.strVal);
    default:
        return 0;
    }
}

float Value::asFloat() const
{
    switch (mType) {
    case Type::FLOAT:
        return mField.floatVal;
    case Type::STRING:
        return static_cast<float>(leadingDouble(*mField.strVal));
    default:
        // Integers pass through double exactly and round only here: 16777217 becomes 16777216.
        return static_cast<float>(asDouble());
    }
}

double Value::asDouble() const
{
    switch (mType) {
    case Type::BYTE:
        return mField.byteVal;
    case Type::INTEGER:
        return mField.intVal;
    case Type::FLOAT:
        return mField.floatVal;
    case Type::DOUBLE:
        return mField.doubleVal;
    case Type::BOOLEAN:
        return mField.boolVal ? 1.0 : 0.0;
    case Type::STRING:
        return leadingDouble(*mField.strVal);
    default:
        return 0.0;
    }
}

bool Value::asBool() const
{
    switch (mType) {
    case Type::BYTE:
        return mField.byteVal != 0;
    case Type::INTEGER:
        return mField.intVal != 0;
    case Type::FLOAT:
        return mField.floatVal != 0.0f;
    case Type::DOUBLE:
        return mField.doubleVal != 0.0;
    case Type::BOOLEAN:
        return mField.boolVal;
    case Type::STRING:
        // Only these two exact spellings are false; "", "False" and "0.0" all count as true.
        return !(*mField.strVal == "0" || *mField.strVal == "false");
    default:
        return false;
    }
}

std::string Value::asString() const
{
    char buf[64];
    switch (mType) {
    case Type::BYTE:
        std::snprintf(buf, sizeof buf, "%d", mField.byteVal);
        return buf;
    case Type::INTEGER:
        std::snprintf(buf, sizeof buf, "%d", mField.intVal);
        return buf;
    case Type::FLOAT:
        // Always six decimals: 0.5 gives "0.500000".
        std::snprintf(buf, sizeof buf, "%f", mField.floatVal);
        return buf;
    case Type::DOUBLE:
        std::snprintf(buf, sizeof buf, "%f", mField.doubleVal);
        return buf;
    case Type::BOOLEAN:
        return mField.boolVal ? "true" : "false";
    case Type::STRING:
        return *mField.strVal;
    default:
        return "";
    }
}

const ValueVector& Value::asValueVector() const
{
    // The reference points into this value's payload and dangles once the value is cleared or
    // takes another kind.
    return mType == Type::VECTOR ? *mField.vectorVal : kEmptyVector;
}
const ValueMap& Value::asValueMap() const
{
    return mType == Type::MAP ? *mField.mapVal : kEmptyMap;
}
const ValueMapIntKey& Value::asIntKeyMap() const
{
    return mType == Type::INT_KEY_MAP ? *mField.intKeyMapVal : kEmptyIntKeyMap;
}

// Meant for the three container kinds: STRING would leave its tag over a null strVal.
void Value::reset(Type t)
{
    clear();
    mType = t;
    switch (t) {
    case Type::VECTOR:
        mField.vectorVal = new ValueVector();
        break;
    case Type::MAP:
        mField.mapVal = new ValueMap();
        break;
    case Type::INT_KEY_MAP:
        mField.intKeyMapVal = new ValueMapIntKey();
        break;
    default:
        break;
    }
}

ValueVector& Value::asValueVector()
{
    // Calling this on a non-const value of another kind discards its content, even if the caller
    // only reads: integer 5 becomes an empty vector. A matching kind is left untouched.
    if (mType != Type::VECTOR) reset(Type::VECTOR);
    return *mField.vectorVal;
}
ValueMap& Value::asValueMap()
{
    if (mType != Type::MAP) reset(Type::MAP);
    return *mField.mapVal;
}
ValueMapIntKey& Value::asIntKeyMap()
{
    if (mType != Type::INT_KEY_MAP) reset(Type::INT_KEY_MAP);
    return *mField.intKeyMapVal;
}

} // namespace engine
