#pragma once
// Shared shape of the auxiliary tables: one class-wide table, loaded from its
// file once (a table that is set is never reloaded), plus the prepared index
// the derived class builds in Prepare().
#include <memory>

#include "data/OOFormArray.h"
#include "data/TableDamage.h"

template <class Derived> class AuxTable {
public:
    /// The table as loaded; null until a load succeeds.
    static std::unique_ptr<OOFormArray> mTableArray;

    /// Loads the file unless the table is already set.
    static void CheckTable()
    {
        if (mTableArray) return;
        OOFormArray* form = OOFormArray::GetFromPath(Derived::Path());
        if (form) TableDamage::Check(*form, Derived::Path());
        LoadTable(form);
    }
    /// Replaces the table (taking ownership; null empties it) and rebuilds the index.
    static void LoadTable(OOFormArray* form)
    {
        mTableArray.reset(form);
        Derived::Prepare();
    }

    static bool IsCommentRow(int row) { return mTableArray->IsCommentRow(row); }
    /// Row of key, or -1; the header row never counts as a data row.
    static int DataRow(const std::string& key)
    {
        if (!mTableArray) return -1;
        int row = mTableArray->GetRow(key);
        return row > 0 ? row : -1;
    }
};

template <class Derived> std::unique_ptr<OOFormArray> AuxTable<Derived>::mTableArray;
