/*
 * Reads typed values out of one row's map by column name. All three readers go through find, whose
 * null for an absent name becomes zero or empty text.
 */
#include "data/OOFormValue.h"

#include "data/OOFormArray.h"

namespace {
const engine::Value* find(const engine::ValueMap& m, const std::string& name)
{
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}
} // namespace

int OOFormValue::_int(const std::string& name) const
{
    const engine::Value* v = find(mValues, name);
    if (!v) return 0;
    // Text cells use the table's own parser, so they convert as in OOFormArray::GetInt; other
    // types use Value's conversion.
    return v->getType() == engine::Value::Type::STRING ? OOFormArray::ToInt(v->asString()) : v->asInt();
}

float OOFormValue::_float(const std::string& name) const
{
    const engine::Value* v = find(mValues, name);
    if (!v) return 0.0f;
    return v->getType() == engine::Value::Type::STRING ? OOFormArray::ToFloat(v->asString()) : v->asFloat();
}

std::string OOFormValue::_string(const std::string& name) const
{
    const engine::Value* v = find(mValues, name);
    return v ? v->asString() : std::string();
}
