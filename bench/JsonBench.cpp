// Reading a deal list: base::parseJson (simdjson DOM, then a Value tree) against the bare
// simdjson DOM parse of the same text. Prints how many times slower the app's path is.
#include "bench/BenchRatio.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/Value.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

// A reply of the deal-list API: 200 deals with Chinese titles, prices in cents, picture and
// page URLs and a nested shop, about 90 KB. Built the same way on every run.
std::string const& dealListJson()
{
    // The text is built once, on first call. main calls this before any benchmark runs, so
    // building it is never timed, and the fixed seed gives the same text on every run.
    static std::string const text = [] {
        char const* const words[] = { "包邮", "特价", "新款", "女装", "连衣裙", "夏季", "韩版", "修身", "纯棉",
            "男士", "休闲", "运动鞋", "正品", "限时", "秒杀", "红包", "天猫", "旗舰店" };
        std::uint32_t seed = 20140501;
        auto next = [&seed](std::uint32_t bound) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % bound;
        };
        base::Array deals;
        for (int i = 0; i < 200; ++i) {
            std::string title;
            for (int w = 0; w < 4; ++w)
                title += words[next(std::size(words))];
            std::int64_t listPrice = 1000 + next(50000);
            // The price is 30 to 89 percent of the list price, truncated.
            std::int64_t price = listPrice * (30 + next(60)) / 100;
            // Deals 0 to 3 share shop 5000, deals 4 to 7 share shop 5001, and so on.
            base::Dictionary shop {
                { "id", 5000 + i / 4 },
                { "shop_name", std::string(words[next(std::size(words))]) + "旗舰店" },
                { "logo", base::format("http://img.standin.test/shop/%d/logo_%dx%d.png", 5000 + i / 4, 80, 80) },
            };
            deals.push_back(base::Dictionary {
                { "id", 100000 + i },
                { "title", title },
                { "price", price },
                { "list_price", listPrice },
                { "discount", static_cast<double>(price * 100 / listPrice) / 10.0 },
                { "pic_url", base::format("http://img.standin.test/deal/%d/%08x_310x310.jpg", 100000 + i, next(1u << 31)) },
                { "deal_url", base::format("http://m.standin.test/deal/%d?pid=mm_%d&from=list", 100000 + i, next(90000)) },
                { "sold_count", next(20000) },
                { "expire_time", base::format("2014-06-%02d 23:59:59", 1 + i % 28) },
                { "post_free", next(2) == 1 },
                { "memo", i % 7 == 0 ? base::Value::null() : base::Value("每人限购2件") },
                { "shop", shop },
            });
        }
        base::Dictionary reply { { "status", 200 }, { "total", 200 }, { "deals", deals } };
        // A failed write gives empty text rather than throwing.
        return base::writeJson(base::Value(reply)).value_or("");
    }();
    return text;
}

void parseIntoValue(benchmark::State& state)
{
    std::string const& text = dealListJson();
    for (auto _ : state) {
        auto value = base::parseJson(text);
        if (!value)
            state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void bareSimdjsonDom(benchmark::State& state)
{
    std::string const& text = dealListJson();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        // The padded copy is made inside the loop, so the timed work includes it.
        simdjson::padded_string padded(text);
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS)
            state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// One object of `keys` keys ("key000001": 1, ...), about 15 bytes a key.
std::string wideObjectJson(int keys)
{
    std::string text = "{";
    // A comma goes before every key but the first: keys = 2 gives {"key000000":0,"key000001":1}.
    for (int i = 0; i < keys; ++i)
        text += base::format("%s\"key%06d\":%d", i ? "," : "", i, i);
    return text + "}";
}

void parseWideObject(benchmark::State& state, int keys)
{
    // The text is built before the loop, so only the parse is timed.
    std::string const text = wideObjectJson(keys);
    for (auto _ : state) {
        auto value = base::parseJson(text);
        // The count check shows that every key came through as a distinct member of the one
        // object.
        if (!value || value->count() != static_cast<std::size_t>(keys))
            state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Fixed-size wrappers give the plain names, wideObject100k and wideObject200k, that the ratio pair
// looks up.
void wideObject100k(benchmark::State& state) { parseWideObject(state, 100000); }
void wideObject200k(benchmark::State& state) { parseWideObject(state, 200000); }

BENCHMARK(parseIntoValue);
BENCHMARK(bareSimdjsonDom);
BENCHMARK(wideObject100k)->Unit(benchmark::kMillisecond);
BENCHMARK(wideObject200k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::printf("deal list: %zu bytes, 200 deals\n", dealListJson().size());
    // Doubling the keys of a linear-time parse about doubles its time, and the 2.3 goal leaves
    // some margin over that. If each insertion cost grew with the object's size, the parse would
    // be quadratic and doubling would give about 4.
    return bench_support::runWithRatios(argc, argv,
        { { "parseIntoValue", "bareSimdjsonDom", "parseJson into Value / bare simdjson DOM parse", 1.5 },
            { "wideObject200k", "wideObject100k", "200,000-key object / 100,000-key object (linear time: about 2)", 2.3 } });
}
