// Reading a deal-list reply into deal records, as the deal service does with a reply (the body
// parsed as the request wrapper parses it, then the list reading), against the bare JSON parse of the same
// bytes, for a page of 20 and one of 200 deals. Prints how many times slower the app's path is.
#include "app/catalogue/services/VelmoDealService.h"
#include "bench/BenchRatio.h"
#include "framework/Network/KDNetworkWrapper.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/Value.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A reply of the deal API with every member a deal carries: Chinese titles, prices in cents,
// the picture sizes on the static host, page URLs, flags, scores and a shop.
base::Data dealListReply(int count)
{
    char const* const words[] = { "包邮", "特价", "新款", "女装", "连衣裙", "夏季", "韩版", "修身", "纯棉", "男士",
        "休闲", "运动鞋", "正品", "限时", "秒杀", "红包", "天猫", "旗舰店" };
    std::uint32_t seed = 20140501;
    // Four words at a time are drawn from this list for each title, repeats allowed. A fixed seed
    // and a linear congruential step give every call the same sequence, so the 20- and 200-deal
    // replies are the same bytes on each run. The low 8 bits of the state are dropped before the
    // modulo because in this kind of generator they repeat with short periods.
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    base::Array deals;
    for (int i = 0; i < count; ++i) {
        int id = 880000 + i;
        std::string title;
        for (int w = 0; w < 4; ++w)
            title += words[next(std::size(words))];
        // List prices run from 1000 to 50999 cents. The price is 30 to 89 percent of that,
        // truncated: a list price of 2000 at 45 percent gives 900.
        std::int64_t listPrice = 1000 + next(50000);
        std::int64_t price = listPrice * (30 + next(60)) / 100;
        base::Dictionary images;
        for (char const* size : { "big", "normal", "small", "hd1", "hd2", "hd3", "hd4", "hd5" })
            images.set(size, base::format("http://127.0.0.1:18080/static/deal/%d/%s_%08x.webp", id, size, next(1u << 31)));
        // Four deals in a row share a shop id: deals 0 to 3 get 5000, deals 4 to 7 get 5001.
        base::Dictionary shop {
            { "id", 5000 + i / 4 },
            { "click_url", base::format("http://shop.standin.test/%d", 5000 + i / 4) },
            { "items_count", next(3000) },
            { "name", std::string(words[next(std::size(words))]) + "旗舰店" },
            { "pic_path", base::format("http://127.0.0.1:18080/static/shop/%d/logo.png", 5000 + i / 4) },
            { "rate", "4.8" },
            { "credibility", base::Dictionary { { "area_name", "crown" }, { "offset", next(5) } } },
        };
        // Every third deal (i = 0, 3, 6, ...) has a hot label and the others a null, and about one
        // in ten is flagged out of stock, so the reading meets both present and absent values.
        deals.push_back(base::Dictionary {
            { "id", id },
            { "title", title },
            { "short_title", title.substr(0, 12) },
            { "image_url", images },
            { "recommender_id", next(100) },
            { "recommend_reason", "面料轻薄透气，显瘦百搭，夏季必备" },
            { "begin_time", base::format("2014-05-%02d 10:00:00", 1 + i % 28) },
            { "expire_time", base::format("2014-06-%02d 10:00:00", 1 + i % 28) },
            { "scores", base::Dictionary { { "z1", 10 }, { "z2", 20 }, { "z3", 30 } } },
            { "detail_url", base::format("http://m.standin.test/deal/%d/detail", id) },
            { "image_share", base::format("http://127.0.0.1:18080/static/deal/%d/share.jpg", id) },
            { "deal_url", base::format("http://item.standin.test/item.htm?id=%d", id) },
            { "wap_url", base::format("http://m.standin.test/deal/%d", id) },
            { "url_name", base::format("deal-%d", id) },
            { "hot_label", i % 3 == 0 ? base::Value("热卖") : base::Value::null() },
            { "list_price", listPrice },
            { "price", price },
            { "oos", next(10) == 0 ? 1 : 0 },
            { "product_type", next(3) },
            { "vip", next(2) },
            { "baoyou", next(2) == 1 },
            { "fanjifen", next(2) },
            { "huiyuangou", false },
            { "zhuanxiang", next(2) == 1 },
            { "promotion", false },
            { "today", next(2) },
            { "dealDescTopTip", "每人限购2件" },
            { "share_url", base::format("http://m.standin.test/s/%d", id) },
            { "pic_width", 310 },
            { "pic_height", 420 },
            { "tao_tag_id", next(40) },
            { "sales_count", next(20000) },
            { "shop_type", next(2) },
            { "shop", shop },
            { "source_type", 0 },
            { "zid", base::format("z%d", id) },
        });
    }
    // has_next is 1 only for the 20-deal page, so the small page claims more pages and the large
    // one is the last.
    base::Dictionary reply {
        { "meta", base::Dictionary { { "has_next", count == 20 ? 1 : 0 }, { "page", 1 }, { "per_page", count } } },
        { "objects", deals },
    };
    // A failed write leaves the reply empty rather than throwing.
    auto text = base::writeJson(base::Value(reply)).value_or("");
    return base::Data(text.begin(), text.end());
}

base::Data const& reply(int count)
{
    // Both pages are built once, on first use. main asks for both sizes before running, so
    // building them is never inside a timed loop. Any count other than 20 gets the 200-deal page.
    static base::Data const twenty = dealListReply(20);
    static base::Data const twoHundred = dealListReply(200);
    return count == 20 ? twenty : twoHundred;
}

void recordsFromReply(benchmark::State& state, int count)
{
    auto const& bytes = reply(count);
    // Each iteration parses the same bytes afresh and moves the parsed value into the reading, so
    // no state carries over between iterations.
    for (auto _ : state) {
        // What the service does with a 2xx reply: the body parsed, then read.
        auto parsed = kd::KDNetworkWrapper::responseJsonValue(bytes);
        auto result = app::VelmoDealService::standardListReading(std::move(parsed));
        // A short items list means the reading dropped deals. SkipWithError ends the loop at its
        // next check, and the reporter then keeps no time for this run, so the ratios that use it
        // are not printed.
        if (result["items"].count() != static_cast<std::size_t>(count))
            state.SkipWithError("the reply did not read");
        benchmark::DoNotOptimize(result);
    }
    // Throughput is the reply size times the iterations run.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void bareParseIntoValue(benchmark::State& state, int count)
{
    auto const& bytes = reply(count);
    for (auto _ : state) {
        auto value = base::parseJson(bytes);
        if (!value)
            state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void bareSimdjsonDom(benchmark::State& state, int count)
{
    auto const& bytes = reply(count);
    // One parser serves all iterations, so its buffers are sized by the first parse and reused
    // after that.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        // The padded copy is made inside the loop, so the timed work includes copying the bytes
        // into a buffer with the padding that simdjson reads past the end.
        simdjson::padded_string padded(reinterpret_cast<char const*>(bytes.data()), bytes.size());
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS)
            state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    // The registered names, such as recordsFromReply/20, are the keys the reporter stores times
    // under, so they must match the pair names given below.
    for (int count : { 20, 200 }) {
        auto suffix = "/" + std::to_string(count);
        benchmark::RegisterBenchmark(("recordsFromReply" + suffix).c_str(), recordsFromReply, count);
        benchmark::RegisterBenchmark(("bareParseIntoValue" + suffix).c_str(), bareParseIntoValue, count);
        benchmark::RegisterBenchmark(("bareSimdjsonDom" + suffix).c_str(), bareSimdjsonDom, count);
    }
    std::printf("deal list replies: %zu bytes (20 deals), %zu bytes (200 deals)\n", reply(20).size(), reply(200).size());
    // Only the 200-deal simdjson pair has a goal, 2.5 times. The other three print their ratio
    // alone.
    return bench_support::runWithRatios(argc, argv,
        {
            { "recordsFromReply/20", "bareParseIntoValue/20", "20 deals: records / bare parse into Value" },
            { "recordsFromReply/200", "bareParseIntoValue/200", "200 deals: records / bare parse into Value" },
            { "recordsFromReply/20", "bareSimdjsonDom/20", "20 deals: records / bare simdjson DOM parse" },
            { "recordsFromReply/200", "bareSimdjsonDom/200", "200 deals: records / bare simdjson DOM parse", 2.5 },
        });
}
