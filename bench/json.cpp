// The JSON codec against RapidJSON on the same save-like document (~50 KB):
// decode vs parse, encode vs write, in one run.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "data/MiniJson.h"
#include "engine/core/StringUtils.h"

namespace {

// Builds 500 ids times five keys plus four single entries, 2504 in all. Id 101, for example, gives
// "2" for its weapon level (101 % 11), "3737" for its item count, "3" for its pet level and "true"
// for the odd id. Numbers are stored as strings here, except mSaveVersion, which is a real
// integer.
engine::ValueMap SaveLikeMap()
{
    engine::ValueMap m;
    for (int id = 101; id <= 600; ++id) {
        m[engine::format("Weapon_%d_Lv", id)] = engine::Value(engine::format("%d", id % 11));
        m[engine::format("Item_%d_Count", id)] = engine::Value(engine::format("%d", id * 37));
        m[engine::format("Pet_%d_Lv", id)] = engine::Value(engine::format("%d", id % 7));
        m[engine::format("Tutorial_%d", id)] = engine::Value("1");
        m[engine::format("HasFreePkg_%d", id)] = engine::Value(id % 2 ? "true" : "false");
    }
    m["Enquip_Weapon_List"] = engine::Value("101_102_0_-1_-1");
    m["RoolGameItems"] = engine::Value("1001_2003_2005_2007_2011_2013_3001_3002");
    m["LastLogin"] = engine::Value("2026-12-23");
    m["mSaveVersion"] = engine::Value(1);
    return m;
}

const engine::ValueMap& Map()
{
    // Built on the first call and then shared, so the encode benchmark and Text() work from one
    // map.
    static const engine::ValueMap m = SaveLikeMap();
    return m;
}

const std::string& Text()
{
    // The sample text is MiniJson's own output, so both decoders read identical bytes.
    static const std::string t = MiniJson::jsonEncode(Map());
    return t;
}

void BM_MiniJsonDecode(benchmark::State& state)
{
    // Fetched before the loop, so that building the map and encoding it stay out of the timing.
    const std::string& text = Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(MiniJson::jsonDecode(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["doc_bytes"] = static_cast<double>(text.size());
}

void BM_RapidJsonParse(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        // A fresh document per iteration puts its allocation and teardown inside the measured
        // time.
        rapidjson::Document d;
        d.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(d.MemberCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_MiniJsonEncode(benchmark::State& state)
{
    const engine::ValueMap& m = Map();
    for (auto _ : state)
        benchmark::DoNotOptimize(MiniJson::jsonEncode(m));
    // Throughput is counted against the size of Text(), read after the loop so that a first call's
    // encoding is not timed.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

void BM_RapidJsonWrite(benchmark::State& state)
{
    rapidjson::Document d;
    // Parsing happens once, outside the loop; the iterations measure writing alone.
    d.Parse(Text().c_str(), Text().size());
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        d.Accept(writer);
        // The copy into a std::string is part of the measured cost, so this side also ends with a
        // string of its own.
        std::string out(buffer.GetString(), buffer.GetSize());
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

BENCHMARK(BM_MiniJsonDecode);
BENCHMARK(BM_RapidJsonParse);
BENCHMARK(BM_MiniJsonEncode);
BENCHMARK(BM_RapidJsonWrite);

} // namespace
