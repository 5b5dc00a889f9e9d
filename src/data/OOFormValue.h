#pragma once
// One table row by column name (whole header field) -> cell text.
#include <string>

#include "engine/core/Value.h"

class OOFormValue {
public:
    OOFormValue() = default;
    explicit OOFormValue(engine::ValueMap values) : mValues(std::move(values)) {}
    virtual ~OOFormValue() = default;

    /// Leading decimal integer of the cell; 0 when absent or not a number.
    int _int(const std::string& name) const;
    /// Leading decimal number of the cell; 0.0 when absent or not a number.
    float _float(const std::string& name) const;
    /// The cell's text; "" when absent.
    std::string _string(const std::string& name) const;
    bool has(const std::string& name) const { return mValues.count(name) != 0; }

    engine::ValueMap& values() { return mValues; }
    const engine::ValueMap& values() const { return mValues; }

protected:
    engine::ValueMap mValues;
};
