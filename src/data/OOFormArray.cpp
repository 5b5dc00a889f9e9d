/*
 * Turns tab-separated text into a table of string cells, held column by column, and converts the
 * cells to numbers or flags when they are read. Loading from a path decodes the bytes to UTF-8,
 * refuses text with stray control bytes, then splits it into lines and cells and indexes the
 * result. The header line fixes the width, and later lines are cut or padded to it, so a freshly
 * built table has equally long columns. Numeric reads go through one bounds-checked lookup that
 * yields a default instead of failing. Edits leave the name and key indexes as they were until
 * these are rebuilt.
 */
#include "data/OOFormArray.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace {
const std::string kEmpty;

// Covers the space and the run from tab to carriage return, whatever the locale.
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Picks the shortest UTF-8 form by range: the lead byte carries the top bits and each following
// byte six more. For example, 0x20AC falls in the three-byte range and becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Position of the next TAB in [from, end), or end.
size_t tabOrEnd(const std::string& text, size_t from, size_t end)
{
    // With from equal to end the search length is zero and end comes back, which is how a line
    // ending in a tab gets a last, empty cell.
    const void* hit = std::memchr(text.data() + from, '\t', end - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : end;
}

// The key of a header field or first cell: the part before the first ':'.
std::string keyPart(const std::string& s)
{
    // "id:int" gives "id"; text without a colon is its own key.
    size_t colon = s.find(':');
    return colon == std::string::npos ? s : s.substr(0, colon);
}
} // namespace

std::string OOFormArray::DecodeText(const unsigned char* bytes, size_t size)
{
    if (!bytes || size == 0) return std::string();
    // The mark has to go, or it would become part of the first header field and lookups by that
    // name would miss.
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return std::string(reinterpret_cast<const char*>(bytes) + 3, size - 3);
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::string out;
        out.reserve(size);
        size_t units = (size - 2) / 2; // an odd last byte is ignored
        const unsigned char* p = bytes + 2;
        for (size_t i = 0; i < units; ++i) {
            uint32_t u = p[2 * i] | (p[2 * i + 1] << 8);
            // The i + 1 < units test keeps the read of the second half inside the buffer; a high
            // surrogate in the last unit falls through to the replacement character.
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
                uint32_t lo = p[2 * (i + 1)] | (p[2 * (i + 1) + 1] << 8);
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
                    // 0x200 = 0x1F600. The extra ++i then skips the low half.
                    appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                    ++i;
                    continue;
                }
            }
            // A lone surrogate has no UTF-8 form of its own.
            appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
        }
        return out;
    }
    // Without a recognised mark the bytes are taken as UTF-8 unchanged and are not validated.
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

OOFormArray* OOFormArray::GetFromPath(const std::string& path)
{
    auto* files = engine::FileUtils::getInstance();
    if (files->fullPathForFilename(path).empty()) {
        YM_LOG_WARN("data", "table %s not found", path.c_str());
        return nullptr;
    }
    engine::Data data = files->getDataFromFile(path);
    if (data.isNull()) {
        YM_LOG_WARN("data", "table %s cannot be read or is empty", path.c_str());
        return nullptr;
    }
    const std::string text = DecodeText(data.getBytes(), data.getSize());
    // A table is text: garbage (a damaged or swapped file, a wrong key) is refused whole rather than
    // read as rows of nonsense.
    int line = 1;
    // The unsigned type matters: as negative chars, the bytes of multi-byte UTF-8 characters would
    // compare below 0x20 and the table would be refused.
    for (unsigned char c : text) {
        if (c == '\r') ++line;
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
            YM_LOG_WARN_ONCE("data", "table %s is not text (byte 0x%02X on line %d); not read", path.c_str(),
                             c, line);
            return nullptr;
        }
    }
    return GetForm(text);
}

OOFormArray* OOFormArray::GetForm(const std::string& source)
{
    // Every LF goes, so CR LF and CR line ends read alike. A text without a single CR was saved with LF line
    // ends: dropping its LFs would make the whole table one header line, so there each LF ends a line.
    if (source.find('\r') == std::string::npos && source.find('\n') != std::string::npos) {
        std::string crText = source;
        std::replace(crText.begin(), crText.end(), '\n', '\r');
        // The copy now holds at least one CR, so this recursion goes only one level deep.
        return GetForm(crText);
    }
    std::string text;
    text.reserve(source.size());
    for (size_t at = 0; at < source.size();) {
        const void* lf = std::memchr(source.data() + at, '\n', source.size() - at);
        size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - source.data()) : source.size();
        text.append(source, at, end - at);
        at = end + 1;
    }

    auto* form = new OOFormArray();
    const size_t n = text.size();
    size_t lineStart = 0;
    bool header = true;
    int row = 0;
    // The last line needs no CR. Text that ends with one yields a further row of empty cells:
    // "a\tb\r1\t2\r" makes three rows, the last with one cell counted in the text.
    for (;;) {
        size_t lineEnd = text.find('\r', lineStart);
        if (lineEnd == std::string::npos) lineEnd = n;
        if (header) {
            size_t p = lineStart;
            for (;;) {
                size_t tab = tabOrEnd(text, p, lineEnd);
                // Every header field opens a column and becomes its row 0, so a trailing tab in
                // the header adds a column with an empty name.
                form->mColumns.emplace_back();
                form->mColumns.back().emplace_back(text, p, tab - p);
                if (tab == lineEnd) break;
                p = tab + 1;
            }
            form->mColumnCount = static_cast<int>(form->mColumns.size());
            form->mCellsInText.push_back(form->mColumnCount);
            header = false;
        } else {
            size_t p = lineStart;
            int col = 0;
            const int cols = form->mColumnCount;
            // Cells beyond the header's width are dropped and not counted.
            for (; col < cols; ++col) {
                size_t tab = tabOrEnd(text, p, lineEnd);
                form->mColumns[col].emplace_back(text, p, tab - p);
                if (tab == lineEnd) {
                    // The break skips the loop's own increment, so the cell just stored is counted
                    // here. With four columns, "7\tx" records 2 and the fill below adds two empty
                    // cells.
                    ++col;
                    break;
                }
                p = tab + 1;
            }
            form->mCellsInText.push_back(col);
            for (; col < cols; ++col)
                form->mColumns[col].emplace_back();
        }
        ++row;
        if (lineEnd == n) break;
        lineStart = lineEnd + 1;
    }
    form->mRowCount = row;
    // Must follow the row and column counts, which bound its loops.
    form->RefreshDics();
    return form;
}

// The pointer leads into the column storage, so inserting rows or columns may invalidate it. Row
// -1 gives null while no current row is set.
const std::string* OOFormArray::cell(int column, int row) const
{
    if (row == -1) row = mCurrentRow;
    if (column < 0 || column >= mColumnCount || row < 0 || row >= mRowCount) return nullptr;
    const auto& col = mColumns[static_cast<size_t>(column)];
    if (static_cast<size_t>(row) >= col.size()) return nullptr;
    return &col[static_cast<size_t>(row)];
}

std::string OOFormArray::GetString(int column, int row) const
{
    const std::string* c = cell(column, row);
    return c ? *c : kEmpty;
}

int OOFormArray::GetInt(int column, int row) const
{
    const std::string* c = cell(column, row);
    return c ? ToInt(*c) : 0;
}

float OOFormArray::GetFloat(int column, int row) const
{
    const std::string* c = cell(column, row);
    return c ? ToFloat(*c) : 0.0f;
}

bool OOFormArray::GetBool(int column, int row) const
{
    const std::string* c = cell(column, row);
    // A missing cell reads as true, the same as an empty one, since only "0" and "false" count as
    // false.
    return c ? ToBool(*c) : true;
}

int OOFormArray::GetRow(const std::string& key) const
{
    // Keys were cut at the first colon when indexed, so pass the part before it. The header row is
    // indexed too, as row 0.
    auto it = mRowDic.find(key);
    return it == mRowDic.end() ? -1 : it->second;
}

int OOFormArray::GetColumn(const std::string& name) const
{
    auto it = mColDic.find(name);
    return it == mColDic.end() ? -1 : it->second;
}

engine::ValueMap OOFormArray::GetValueMap(int row) const
{
    engine::ValueMap map;
    if (row == -1) row = mCurrentRow;
    if (row <= 0 || row >= mRowCount) return map;
    map.reserve(static_cast<size_t>(mColumnCount));
    for (int c = 0; c < mColumnCount; ++c) {
        const auto& col = mColumns[static_cast<size_t>(c)];
        if (col.empty() || static_cast<size_t>(row) >= col.size()) continue;
        // Keyed by the uncut header field, unlike GetColumn; when two columns share a field, the
        // later one wins.
        map[col[0]] = engine::Value(col[static_cast<size_t>(row)]);
    }
    return map;
}

void OOFormArray::InsertRow(int index)
{
    // An index equal to the row count appends.
    if (index < 0 || index > mRowCount) return;
    for (auto& col : mColumns)
        col.insert(col.begin() + index, std::string());
    if (static_cast<size_t>(index) <= mCellsInText.size())
        mCellsInText.insert(mCellsInText.begin() + index, mColumnCount);
    ++mRowCount;
}

void OOFormArray::InsertColumn(int index)
{
    if (index < 0 || index > mColumnCount) return;
    // Sized to the row count to keep all columns equally long; the new header cell is empty until
    // set.
    mColumns.insert(mColumns.begin() + index, std::vector<std::string>(static_cast<size_t>(mRowCount)));
    ++mColumnCount;
}

bool OOFormArray::IsCommentRow(int row) const
{
    const std::string* first = cell(0, row);
    // A row out of range also counts as a comment.
    return !first || first->empty() || (*first)[0] == '/';
}

bool OOFormArray::HasHeader(const std::string& name) const
{
    for (const auto& col : mColumns)
        if (!col.empty() && col[0] == name) return true;
    return false;
}

bool OOFormArray::SetString(int column, int row, const std::string& text)
{
    // Row -1 is refused here rather than read as the current row. Changing a header or
    // first-column cell leaves its old key indexed until RefreshDics.
    if (column < 0 || column >= mColumnCount || row < 0 || row >= mRowCount) return false;
    mColumns[static_cast<size_t>(column)][static_cast<size_t>(row)] = text;
    return true;
}

void OOFormArray::RefreshDics()
{
    mColDic.clear();
    mRowDic.clear();
    for (int c = 0; c < mColumnCount; ++c) {
        const auto& col = mColumns[static_cast<size_t>(c)];
        // Assignment lets the last duplicate win, here and for rows: key "5" on rows 2 and 7 finds
        // 7.
        mColDic[keyPart(col.empty() ? kEmpty : col[0])] = c;
    }
    if (mColumnCount == 0) return;
    const auto& first = mColumns[0];
    for (int r = 0; r < mRowCount && static_cast<size_t>(r) < first.size(); ++r)
        mRowDic[keyPart(first[static_cast<size_t>(r)])] = r;
}

void OOFormArray::split(const std::string& text, const std::string& separator, std::vector<std::string>& out)
{
    // An empty separator would match at start without ever advancing, so the loop would not end.
    if (separator.empty()) {
        out.push_back(text);
        return;
    }
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            out.emplace_back(text, start, std::string::npos);
            return;
        }
        out.emplace_back(text, start, at - start);
        start = at + separator.size();
    }
}

std::string& OOFormArray::replace_all(std::string& text, const std::string& from, const std::string& to)
{
    // An empty pattern matches everywhere, so the loop below would never finish.
    if (from.empty()) return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

void OOFormArray::PrintSelf() const
{
    for (int r = 0; r < mRowCount; ++r) {
        for (int c = 0; c < mColumnCount; ++c)
            std::printf("%s\t", GetString(c, r).c_str());
        std::printf("\n");
    }
}

int OOFormArray::ToInt(const std::string& text)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && isSpace(text[i]))
        ++i;
    bool neg = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    long long v = 0;
    for (; i < n && isDigit(text[i]); ++i) {
        v = v * 10 + (text[i] - '0');
        // Capping one above INT_MAX keeps the sum from overflowing on long digit runs, yet leaves
        // room for -2147483648. A positive value at the cap is lowered to INT_MAX below.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

float OOFormArray::ToFloat(const std::string& text)
{
    // Only a decimal prefix counts: no hexadecimal, infinity or nan forms.
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && isSpace(text[i]))
        ++i;
    size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && isDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i, ++digits;
    }
    // A lone sign or point has no digits and reads as zero, while ".5" and "5." are accepted.
    if (digits == 0) return 0.0f;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        // The exponent is taken only if a digit follows, so "2e+" reads as 2 and "1.5e3x" as 1500.
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // strtof sees only the scanned prefix, because it would itself accept hexadecimal: "0x10" is
    // cut to "0".
    std::string prefix = text.substr(start, i - start);
    return std::strtof(prefix.c_str(), nullptr);
}
