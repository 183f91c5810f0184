/*
 * Measures how long it takes to build a 200-object interface from a template and destroy it again.
 * The content is written as JSON and turned into a Template once, outside the timed loop, so
 * parsing is not counted. The component types are registered first, under the names the JSON uses
 * for them.
 */
#include <benchmark/benchmark.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Stand-ins for an interface's image and label, so the figure does not move with the toolkit's own components.
struct BenchImage : Component {
    Color color;
    bool raycastTarget = true;
    static void Reflect(Fields<BenchImage>& f) {
        f("color", &BenchImage::color)("raycastTarget", &BenchImage::raycastTarget);
    }
};

struct BenchLabel : Component {
    std::string text;
    int fontSize = 24;
    // Set to "." in the content below, so a label also brings an object reference with it.
    Ref<GameObject> icon;
    static void Reflect(Fields<BenchLabel>& f) {
        f("text", &BenchLabel::text)("fontSize", &BenchLabel::fontSize)("icon", &BenchLabel::icon);
    }
};

std::string Numbered(const char* prefix, int n) {
    std::string out = prefix;
    out += std::to_string(n);
    return out;
}

// A shop list, roughly: root, panel, 9 rows of 21 items; 200 objects.
Json InterfaceContent() {
    // 1 root + 1 panel + 9 rows + 9 x 21 items = 200 objects. Rows are 44 high at steps of 48,
    // which puts the last one, row 8, at -384.
    Json rows = Json::array();
    for (int r = 0; r < 9; ++r) {
        Json items = Json::array();
        // Items are 36 wide at steps of 40, so 21 of them take up 840, the width of the row.
        for (int i = 0; i < 21; ++i) {
            items.push_back({{"name", Numbered("Item", i)},
                             {"rect",
                              {{"anchorMin", {0, 0}},
                               {"anchorMax", {0, 1}},
                               {"anchoredPosition", {i * 40, 0}},
                               {"sizeDelta", {36, 0}}}},
                             {"components",
                              {{{"type", "BenchImage"}, {"color", "#ffcc00"}},
                               {{"type", "BenchLabel"}, {"text", Numbered("x", i)}, {"icon", "."}}}}});
        }
        rows.push_back({{"name", Numbered("Row", r)},
                        {"rect", {{"anchoredPosition", {0, -r * 48}}, {"sizeDelta", {840, 44}}}},
                        {"components", {{{"type", "BenchImage"}, {"color", "#202020c0"}}}},
                        {"children", items}});
    }
    return {{"name", "Shop"},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
            {"components", {{{"type", "BenchImage"}, {"color", "#000000a0"}}}},
            {"children", {{{"name", "Panel"}, {"rect", {{"sizeDelta", {860, 480}}}}, {"children", rows}}}}};
}

void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
    ComponentRegistry::Instance().Register<BenchImage>("BenchImage");
    ComponentRegistry::Instance().Register<BenchLabel>("BenchLabel");
    World world;
    const std::shared_ptr<Template> shop = Template::FromJson(InterfaceContent(), "Bench/Shop");
    for (auto _ : state) {
        GameObject* root = Instantiate(*shop);
        benchmark::DoNotOptimize(root);
        // Part of the measured time; without it, objects would pile up in the world from pass to
        // pass.
        DestroyImmediate(root);
    }
    // Taken from the template, so the report shows when the content no longer has 200 objects.
    state.counters["objects"] = static_cast<double>(shop->nodes().size());
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
