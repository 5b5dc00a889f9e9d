#pragma once
// A tab-separated table read from text: header row, cells stored by column,
// columns indexed by name and rows by the value in their first column.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Value.h"

class OOFormArray {
public:
    int mCurrentRow = -1; ///< row used when a getter gets row -1
    int mColumnCount = 0;
    int mRowCount = 0;                              ///< header row included
    std::vector<std::vector<std::string>> mColumns; ///< mColumns[column][row]
    std::map<std::string, int> mColDic;
    std::map<std::string, int> mRowDic;
    /// Cells each row had in its text (header included), before short rows were filled with empty
    /// cells: what tells a row cut short.
    std::vector<int> mCellsInText;

    /// Reads a table through the installed file access (deciphered when needed).
    /// Null when the path does not resolve, the file is empty or it is not text (a control byte,
    /// said once with its line); the caller owns the result.
    static OOFormArray* GetFromPath(const std::string& path);
    /// Builds a table from text (never null); the caller owns the result.
    static OOFormArray* GetForm(const std::string& text);
    /// Turns raw file bytes (UTF-8 with or without a mark, or UTF-16 LE with a mark) into UTF-8 text.
    static std::string DecodeText(const unsigned char* bytes, size_t size);

    std::string GetString(int column, int row) const;
    int GetInt(int column, int row) const;
    float GetFloat(int column, int row) const;
    bool GetBool(int column, int row) const;

    std::string GetString(const std::string& column, int row) const
    {
        return GetString(GetColumn(column), row);
    }
    int GetInt(const std::string& column, int row) const { return GetInt(GetColumn(column), row); }
    float GetFloat(const std::string& column, int row) const { return GetFloat(GetColumn(column), row); }
    bool GetBool(const std::string& column, int row) const { return GetBool(GetColumn(column), row); }

    std::string GetString(const std::string& column, const std::string& row) const
    {
        return GetString(GetColumn(column), GetRow(row));
    }
    int GetInt(const std::string& column, const std::string& row) const
    {
        return GetInt(GetColumn(column), GetRow(row));
    }
    float GetFloat(const std::string& column, const std::string& row) const
    {
        return GetFloat(GetColumn(column), GetRow(row));
    }
    bool GetBool(const std::string& column, const std::string& row) const
    {
        return GetBool(GetColumn(column), GetRow(row));
    }

    /// Row index for a row key, or -1.
    int GetRow(const std::string& key) const;
    /// Column index for a column name, or -1.
    int GetColumn(const std::string& name) const;
    void SetCurrentRow(int row) { mCurrentRow = row; }

    /// Whole header field -> cell text of row; empty for the header row or a row out of range.
    engine::ValueMap GetValueMap(int row) const;

    /// Inserts an empty cell at index in every column (dictionaries are not updated).
    void InsertRow(int index);
    /// Inserts a column of empty cells at index (dictionaries are not updated).
    void InsertColumn(int index);
    void RefreshDics();
    /// Rows the record loaders skip: first cell empty or starting with '/'.
    bool IsCommentRow(int row) const;
    /// Whether some header field is exactly name (not cut at ':').
    bool HasHeader(const std::string& name) const;
    /// Sets one cell; false when out of range.
    bool SetString(int column, int row, const std::string& text);

    /// Appends every piece of text between separators (empty pieces included).
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& out);
    /// Replaces every occurrence of from, left to right, never searching inserted text.
    static std::string& replace_all(std::string& text, const std::string& from, const std::string& to);

    void PrintSelf() const;

    /// Conversions shared with the record readers.
    static int ToInt(const std::string& text);
    static float ToFloat(const std::string& text);
    static bool ToBool(const std::string& text) { return !(text == "0" || text == "false"); }

private:
    const std::string* cell(int column, int row) const;
};
