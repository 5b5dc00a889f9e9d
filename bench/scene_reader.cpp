// Reading a 200-node scene file into a node tree from the text cache, against
// parsing the same text alone: the tree building should cost a small multiple
// of the parse.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <chrono>
#include <string>

#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "framework/YmNodeReader.h"
#include "game/RegAllComponents.h"

namespace {

// Rows of buttons (plain nodes with colliders, scale and message components),
// anchors and rotated markers: 200 node entries.
std::string MakeScene()
{
    std::string text = "{\"name\":\"Root\",\"children\":[";
    for (int i = 0; i < 199; ++i) {
        if (i) text += ",";
        switch (i % 3) {
        case 0:
            text += "{\"name\":\"Btn_" + std::to_string(i) + "\",\"pX\":" + std::to_string(i) +
                    ",\"pY\":10,\"pZ\":1,\"componentList\":["
                    "{\"name\":\"YmCollider\",\"args\":\"{\\\"rect\\\":\\\"{{-20,-10},{40,20}}\\\"}\"},"
                    "{\"name\":\"YmButtonScale\",\"args\":\"{\\\"pressed\\\":\\\"{0.9,0.9}\\\","
                    "\\\"duration\\\":0.1}\"},"
                    "{\"name\":\"YmButtonMessage\",\"args\":\"{\\\"target\\\":\\\"Root\\\",\\\"message\\\":"
                    "\\\"OnTap\\\"}\"}]}";
            break;
        case 1:
            text += "{\"name\":\"Anchor_" + std::to_string(i) +
                    "\",\"type\":\"UIAnchor\",\"anchor\":\"{0.5,1}\"}";
            break;
        default:
            text += "{\"name\":\"Mark_" + std::to_string(i) +
                    "\",\"rotate\":15.5,\"sX\":1.5,\"sY\":0.75,\"pZ\":-2}";
        }
    }
    return text + "]}";
}

const std::string& SceneText()
{
    static const std::string text = MakeScene();
    return text;
}

void BM_ParseOnly(benchmark::State& state)
{
    const std::string& text = SceneText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
}
BENCHMARK(BM_ParseOnly);

// Mean seconds per call of f over n calls.
template <class F> double SecondsPerCall(int n, F f)
{
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

void BM_ReadNodeTreeFromCache(benchmark::State& state)
{
    RegAllComponents();
    YmNodeReader::mJsonAche["bench/scene.json"] = SceneText();
    int nodes = 0;
    auto readOnce = [&nodes]() {
        engine::Node* root = YmNodeReader::ReadNodeFromJson("bench/scene.json");
        nodes = root ? static_cast<int>(root->getChildrenCount()) + 1 : 0;
        engine::AutoreleasePool::shared().drain();
    };
    for (auto _ : state)
        readOnce();
    // The ratio to parsing alone, both timed here, back to back.
    const std::string& text = SceneText();
    double parse = SecondsPerCall(300, [&text]() {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    });
    double read = SecondsPerCall(300, readOnce);
    state.counters["nodes"] = nodes;
    state.counters["x_parse"] = read / parse;
}
BENCHMARK(BM_ReadNodeTreeFromCache);

} // namespace
