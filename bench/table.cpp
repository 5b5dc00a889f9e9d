// Loading a 5,000-row table with OOFormArray against a raw read and split of
// the same bytes into rows and fields, in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/OOFormArray.h"
#include "engine/platform/FileUtils.h"

namespace {

const std::string& TableText()
{
    static const std::string text = [] {
        std::string t =
            "mID\tmLevel\tmAttack\tmCritical\tmOffsetAngle\tmShootRate\tmMaxBulletCount\tmName\tmDesc\r\n";
        // Ten rows share an mID and differ in level: row 4237 becomes mID 523, level 8, attack
        // 12711 and bullet count 37. The last row is mID 599, level 10.
        for (int r = 0; r < 5000; ++r) {
            t += std::to_string(100 + r / 10) + "\t" + std::to_string(r % 10 + 1) + "\t" +
                 std::to_string(r * 3) + "\t0.15\t2.5\t0.25\t" + std::to_string(r % 60) + "\tWeapon " +
                 std::to_string(r) + "\tA sturdy gun for the dunes\r\n";
        }
        return t;
    }();
    return text;
}

const std::string& TablePath()
{
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "kestrafin_bench_table.txt").string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out. Binary mode keeps the \r\n pairs as they are on every
        // platform.
        std::ofstream(p, std::ios::binary) << TableText();
        return p;
    }();
    return path;
}

// The floor: read the bytes and cut them into rows of fields, nothing more.
std::vector<std::vector<std::string>> RawSplit(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    size_t start = 0;
    while (start < text.size()) {
        // A row ends at \r; a last row without one runs to the end of the text. The header line is
        // cut like any other, giving 5001 rows for the sample.
        size_t end = text.find('\r', start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> fields;
        size_t p = start;
        for (;;) {
            size_t tab = text.find('\t', p);
            // A tab found beyond this row belongs to a later one, so the field is cut at the row's
            // end instead. Two tabs in a row, or one at the end of the row, yield an empty field.
            if (tab == std::string::npos || tab > end) tab = end;
            fields.emplace_back(text, p, tab - p);
            if (tab == end) break;
            p = tab + 1;
        }
        rows.push_back(std::move(fields));
        start = end + 1;
        // Stepping over the \n keeps it out of the next row's first field. After the final \r\n,
        // start equals the text size and no empty extra row is added.
        if (start < text.size() && text[start] == '\n') ++start;
    }
    return rows;
}

void BM_OOFormGetFromPath(benchmark::State& state)
{
    const std::string& path = TablePath();
    for (auto _ : state) {
        // The loader returns a raw pointer that the caller owns; deleting the table is therefore
        // timed along with loading it.
        std::unique_ptr<OOFormArray> t(OOFormArray::GetFromPath(path));
        benchmark::DoNotOptimize(t->mRowCount);
    }
}

void BM_RawReadAndSplit(benchmark::State& state)
{
    const std::string& path = TablePath();
    for (auto _ : state) {
        std::vector<unsigned char> bytes;
        engine::FileUtils::readWholeFile(path, bytes);
        // Copying the bytes into a string counts towards this floor, as does the file read.
        auto rows = RawSplit(std::string(bytes.begin(), bytes.end()));
        benchmark::DoNotOptimize(rows.size());
    }
}

void BM_OOFormGetForm(benchmark::State& state)
{
    // Starting from text in memory leaves file access out, so this pairs with BM_RawSplitInMemory.
    const std::string& text = TableText();
    for (auto _ : state) {
        std::unique_ptr<OOFormArray> t(OOFormArray::GetForm(text));
        benchmark::DoNotOptimize(t->mRowCount);
    }
}

void BM_RawSplitInMemory(benchmark::State& state)
{
    const std::string& text = TableText();
    for (auto _ : state)
        benchmark::DoNotOptimize(RawSplit(text).size());
}

BENCHMARK(BM_OOFormGetFromPath);
BENCHMARK(BM_RawReadAndSplit);
BENCHMARK(BM_OOFormGetForm);
BENCHMARK(BM_RawSplitInMemory);

} // namespace
