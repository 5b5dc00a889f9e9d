// Builds a table from arbitrary bytes (every encoding path) and reads every
// cell, key and row map, plus cells just outside the table.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "data/OOFormArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<OOFormArray> form(OOFormArray::GetForm(OOFormArray::DecodeText(data, size)));
    const int cols = form->mColumnCount;
    const int rows = form->mRowCount;
    if (static_cast<long>(cols) * rows > 200000) return 0;
    for (int r = -1; r <= rows; ++r) {
        for (int c = -1; c <= cols; ++c) {
            form->GetInt(c, r);
            form->GetFloat(c, r);
            form->GetBool(c, r);
        }
        form->GetValueMap(r);
    }
    for (const auto& entry : form->mRowDic)
        form->GetString(0, form->GetRow(entry.first));
    form->InsertRow(rows / 2);
    form->InsertColumn(cols / 2);
    form->RefreshDics();
    return 0;
}
