/*
 * Checks a text table on its way from raw bytes to typed cells: decoding, splitting into rows and
 * fields, lookup by index or key, editing and printing. Form parses a literal and owns the result,
 * and the getters then take the column first and the row second. Row 0 is the header; its fields
 * and the first column supply the lookup keys. The encoding tests decode bytes before parsing
 * them, and the file test loads tables through GetFromPath.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DataTestUtil.h"
#include "data/OOFormArray.h"
#include "data/OOFormValue.h"

namespace {

std::unique_ptr<OOFormArray> Form(const std::string& text)
{
    // GetForm hands over a raw pointer, so it goes straight into a unique_ptr and each test frees
    // its table.
    return std::unique_ptr<OOFormArray>(OOFormArray::GetForm(text));
}

std::string Bytes(std::initializer_list<int> b)
{
    // Appending one char at a time keeps zero bytes, which would end a string built from a C
    // literal. Taking ints lets callers write 0xFF without a narrowing error where char is signed.
    std::string s;
    for (int c : b)
        s += static_cast<char>(c);
    return s;
}

// UTF-16 LE with its mark, from ASCII text plus one non-ASCII character.
std::string Utf16(const std::string& ascii)
{
    std::string out = Bytes({0xFF, 0xFE});
    for (char c : ascii) {
        if (c == '@') {
            out += Bytes({0x77, 0x6D}); // U+6D77
        } else {
            // The low byte comes first, so 'm' becomes 6D 00.
            out += c;
            out += '\0';
        }
    }
    return out;
}

TEST(OOFormArrayLines, LineEndsAndTrailingRow)
{
    // A text with no CR at all was saved with LF line ends: each LF ends a line there.
    auto lfOnly = Form("mID\tname\n1\ta\n2\tb");
    EXPECT_EQ(lfOnly->mRowCount, 3);
    EXPECT_EQ(lfOnly->GetString("name", "2"), "b");
    EXPECT_EQ(lfOnly->GetString(1, 0), "name");

    // With a CR anywhere, LFs are dropped as before.
    auto mixed = Form("mID\tname\r\n1\ta\n2\tb");
    // Only the CR splits here, so row 1 is "1", "a2", "b", and the third field lies past the two
    // header columns.
    EXPECT_EQ(mixed->mRowCount, 2);
    EXPECT_EQ(mixed->GetString(1, 1), "a2");

    auto crlf = Form("mID\tname\r\n1\ta\r\n");
    // The final CR opens a third row with nothing in it, whose cells read as empty strings.
    EXPECT_EQ(crlf->mRowCount, 3);
    EXPECT_EQ(crlf->GetString(0, 2), "");
    EXPECT_EQ(crlf->GetString(1, 2), "");
    EXPECT_EQ(crlf->GetString(1, 1), "a");

    auto cr = Form("mID\tname\r1\ta");
    EXPECT_EQ(cr->mRowCount, 2);
    EXPECT_EQ(cr->GetString("name", "1"), "a");

    auto empty = Form("");
    // No text still makes a header of one blank field, which is why the blank name finds column 0.
    EXPECT_EQ(empty->mRowCount, 1);
    EXPECT_EQ(empty->mColumnCount, 1);
    EXPECT_EQ(empty->GetColumn(""), 0);
}

TEST(OOFormArrayLines, ShortAndLongRowsKeepFieldsVerbatim)
{
    auto f = Form("a\tb\tc\r1\t x \r2\t3\t4\t5\t6");
    EXPECT_EQ(f->mColumnCount, 3);
    EXPECT_EQ(f->GetString(1, 1), " x "); // nothing trimmed
    EXPECT_EQ(f->GetString(2, 1), "");
    // The cell missing from the short row reads as empty, and an empty cell is true for GetBool.
    EXPECT_TRUE(f->GetBool(2, 1));
    EXPECT_EQ(f->GetString(2, 2), "4");
    EXPECT_EQ(f->GetString(3, 2), ""); // fields past the header are dropped
}

TEST(OOFormArrayKeys, ColonCutsAndLaterDuplicatesWin)
{
    auto f = Form("mID:the id\tmHP\tmHP\r101:boss remark\t5\t6\r7\t1\t2\r7\t3\t4");
    EXPECT_EQ(f->GetRow("101"), 1);
    EXPECT_EQ(f->GetRow("101:boss remark"), -1);
    EXPECT_EQ(f->GetRow("7"), 3);
    EXPECT_EQ(f->GetColumn("mID"), 0);
    EXPECT_EQ(f->GetColumn("mHP"), 2);
    // Both names are duplicates and resolve to the last one: column 2 of row 3 holds 4, while the
    // first pair would give 1.
    EXPECT_EQ(f->GetInt("mHP", "7"), 4);
    EXPECT_EQ(f->GetRow("mID"), 0); // the header row is keyed under its first column's name

    // The value map keeps whole header fields.
    engine::ValueMap m = f->GetValueMap(1);
    EXPECT_EQ(m.count("mID:the id"), 1u);
    EXPECT_EQ(m.count("mID"), 0u);
    // The header row yields no values of its own, so its map is empty, just like that of a row
    // past the end.
    EXPECT_TRUE(f->GetValueMap(0).empty());
    EXPECT_TRUE(f->GetValueMap(99).empty());
}

TEST(OOFormArrayGetters, ConversionsAndOutOfRange)
{
    auto f = Form("v\r12abc\r-7\rabc\r\r0\rfalse\rFalse\r3.75xyz\r.5\r0x10\r99999999999\r 42");
    // Numbers are read from the front of the cell and stop at the first character that does not
    // fit: "12abc" gives 12, "abc" gives 0, and "0x10" gives 0 because hex is not understood. An
    // int too large is held at 2147483647. GetBool compares the exact text, so "False" is true
    // although "false" is not.
    struct Case {
        int row;
        int i;
        float fl;
        bool b;
    } cases[] = {{1, 12, 12.0f, true},
                 {2, -7, -7.0f, true},
                 {3, 0, 0.0f, true},
                 {4, 0, 0.0f, true},
                 {5, 0, 0.0f, false},
                 {6, 0, 0.0f, false},
                 {7, 0, 0.0f, true},
                 {8, 3, 3.75f, true},
                 {9, 0, 0.5f, true},
                 {10, 0, 0.0f, true},
                 {11, 2147483647, 99999999999.0f, true},
                 {12, 42, 42.0f, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(f->GetInt(0, c.row), c.i) << c.row;
        EXPECT_FLOAT_EQ(f->GetFloat(0, c.row), c.fl) << c.row;
        EXPECT_EQ(f->GetBool(0, c.row), c.b) << c.row;
    }
    // Row -1 is left out because it means the current row. The table has one column and rows 0 to
    // 12, so {1, 1} and {0, 13} are each one step past the end.
    for (auto cell : {std::pair<int, int>{-1, 1}, {1, 1}, {0, -2}, {0, 13}, {0, 1000}}) {
        EXPECT_EQ(f->GetString(cell.first, cell.second), "");
        EXPECT_EQ(f->GetInt(cell.first, cell.second), 0);
        EXPECT_TRUE(f->GetBool(cell.first, cell.second));
    }
    EXPECT_EQ(f->GetString("nope", 1), "");
    EXPECT_EQ(f->GetString("v", "nope"), "");

    EXPECT_EQ(f->GetString(0, -1), ""); // no current row yet
    f->SetCurrentRow(2);
    EXPECT_EQ(f->GetInt(0, -1), -7);
}

TEST(OOFormArrayEncoding, MarkedUtf8AndUtf16GiveTheSameTable)
{
    std::string plain = "mID\tname\r\n1\t@\r\n";
    std::string utf8 = "mID\tname\r\n1\t\xE6\xB5\xB7\r\n";
    std::string marked = Bytes({0xEF, 0xBB, 0xBF}) + utf8;
    std::string wide = Utf16(plain) + "x"; // odd last byte is ignored
    auto decode = [](const std::string& s) {
        // The size is passed along because UTF-16 text holds zero bytes, which would end a C
        // string early.
        return OOFormArray::DecodeText(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    };
    EXPECT_EQ(decode(marked), utf8);
    EXPECT_EQ(decode(wide), utf8);
    EXPECT_EQ(decode(utf8), utf8);
    auto a = Form(decode(marked));
    auto b = Form(decode(wide));
    EXPECT_EQ(a->mColumns, b->mColumns);
    EXPECT_EQ(a->GetColumn("mID"), 0); // no mark left in the first header
    EXPECT_EQ(b->GetString("name", "1"), "\xE6\xB5\xB7");

    // A surrogate pair becomes one four-byte character; a lone one the replacement mark.
    EXPECT_EQ(decode(Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE})), "\xF0\x9F\x98\x80");
    EXPECT_EQ(decode(Bytes({0xFF, 0xFE, 0x3D, 0xD8})), "\xEF\xBF\xBD");
}

TEST(OOFormArrayEdit, InsertRowsColumnsAndRefresh)
{
    auto f = Form("a\tb\r1\t2");
    f->InsertRow(1);
    f->InsertColumn(0);
    EXPECT_EQ(f->mRowCount, 3);
    EXPECT_EQ(f->mColumnCount, 3);
    // The "2" started at column 1, row 1; the new row and the new column each push it one further.
    EXPECT_EQ(f->GetString(2, 2), "2");
    EXPECT_EQ(f->GetColumn("a"), 0); // dictionaries wait for RefreshDics
    // The inserted column 0 is blank, so it needs a header and a row key before the rebuild. The
    // key is cut at the colon again, so "k:remark" is found as "k".
    ASSERT_TRUE(f->SetString(0, 0, "z"));
    ASSERT_TRUE(f->SetString(0, 2, "k:remark"));
    f->RefreshDics();
    EXPECT_EQ(f->GetColumn("a"), 1);
    EXPECT_EQ(f->GetRow("k"), 2);
    EXPECT_FALSE(f->SetString(3, 0, "x"));
    f->InsertRow(99); // out of range: ignored
    f->InsertColumn(-1);
    EXPECT_EQ(f->mRowCount, 3);
    EXPECT_EQ(f->mColumnCount, 3);
}

TEST(OOFormArrayText, SplitAndReplaceAll)
{
    struct Case {
        const char* text;
        const char* sep;
        std::vector<std::string> pieces;
    } cases[] = {{"", "_", {""}},
                 {"a_b", "_", {"a", "b"}},
                 {"a_", "_", {"a", ""}},
                 {"__", "_", {"", "", ""}},
                 {"1, 2, 3", ", ", {"1", "2", "3"}}};
    for (const auto& c : cases) {
        std::vector<std::string> out{"kept"};
        // Pieces are appended, so a caller reusing a vector must clear it first. A separator at
        // the end yields one more empty piece.
        OOFormArray::split(c.text, c.sep, out);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected) << c.text;
    }
    std::string s = "aaa";
    EXPECT_EQ(OOFormArray::replace_all(s, "a", "aa"), "aaaaaa"); // inserted text is not searched again
    std::string t = "x--y--";
    EXPECT_EQ(OOFormArray::replace_all(t, "--", "-"), "x-y-");
    std::string u = "same";
    // An empty pattern would match at every position, so the text must come back untouched.
    EXPECT_EQ(OOFormArray::replace_all(u, "", "z"), "same");
}

TEST(OOFormArrayText, PrintSelfWritesEveryCellWithATab)
{
    // The short row and the empty last row are both printed at the full header width of two cells.
    auto f = Form("a\tb\r1\r");
    testing::internal::CaptureStdout();
    f->PrintSelf();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\tb\t\n1\t\t\n\t\t\n");
}

TEST(OOFormValueRead, PresentEmptyAndAbsentColumns)
{
    auto f = Form("mID\tmHP\tmName\tmScale\r5\t\tBoat\t1.5");
    OOFormValue v(f->GetValueMap(1));
    EXPECT_EQ(v._int("mID"), 5);
    // The column exists but its cell is empty, which gives the same 0 as a column that is absent.
    EXPECT_EQ(v._int("mHP"), 0);
    EXPECT_EQ(v._string("mName"), "Boat");
    EXPECT_FLOAT_EQ(v._float("mScale"), 1.5f);
    EXPECT_EQ(v._int("missing"), 0);
    EXPECT_FLOAT_EQ(v._float("missing"), 0.0f);
    EXPECT_EQ(v._string("missing"), "");
}

class OOFormArrayFile : public datatest::DataTest {};

TEST_F(OOFormArrayFile, MissingAndEmptyFilesGiveNoTable)
{
    datatest::WriteFile(mScratch + "empty.txt", "");
    datatest::WriteFile(mScratch + "t.txt", "\xEF\xBB\xBFmID\r\n1\r\n");
    EXPECT_EQ(OOFormArray::GetFromPath("Tables/none.txt"), nullptr);
    // An empty file gives no table at all, unlike an empty text passed to GetForm, which gives a
    // single cell.
    EXPECT_EQ(OOFormArray::GetFromPath(mScratch + "empty.txt"), nullptr);
    std::unique_ptr<OOFormArray> t(OOFormArray::GetFromPath(mScratch + "t.txt"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetRow("1"), 1);
    std::unique_ptr<OOFormArray> boat(OOFormArray::GetFromPath("Tables/Battle/Boat.txt"));
    ASSERT_NE(boat, nullptr);
    // This reads a table outside the scratch directory, so changing mHP in its second data row
    // means changing this number too.
    EXPECT_EQ(boat->GetInt("mHP", 2), 650);
}

} // namespace
