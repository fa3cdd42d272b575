// One GET of a small JSON reply from a loopback server, again and again: through the app's
// request stack (KDNetworkWrapper with a KDASIFormDataRequest on the curl transport, completion
// delivered through the main run loop) against bare libcurl with one reused easy handle. Both
// keep their connection alive (the baseline drives a multi handle by hand on one thread); the
// server ends a connection after five requests, as cpp-httplib does by default, so both open a
// new one every fifth request. Both ask for gzip and get it. The ratio of their times is printed
// at the end.
//
// How it is measured: on an idle machine, pinned to two cores, five repetitions, medians
// compared (taskset -c 0-1 NetworkBench --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true). On a loaded machine the figures mean little: the
// path's cost is mostly threads waking, and how long that takes depends on what else runs.

#include "bench/BenchRatio.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDNetworkWrapper.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/Url.h"
#include "tests/support/TestServer.h"

#include <curl/curl.h>

namespace {

testing_support::TestServer& server()
{
    static testing_support::TestServer instance;
    static bool const quiet = [] {
        // Nothing here waits on the main loop for a request to arrive: a wake-up of a main loop
        // waiting for the reply would be the server's cost, paid by one side only.
        instance.setWakesMainLoop(false);
        return true;
    }();
    (void)quiet;
    return instance;
}

std::string const& replyBody()
{
    static std::string const body = [] {
        std::string text = "{\"status\":0,\"deals\":[";
        for (int i = 0; i < 10; ++i)
            text += std::string(i ? "," : "") + "{\"dealId\":" + std::to_string(1000 + i) + ",\"title\":\"红包特价 " + std::to_string(i) + "\",\"price\":1990}";
        return text + "]}";
    }();
    return body;
}

std::string const& dealUrl()
{
    static std::string const url = [] {
        server().route("GET", "/deal", [](auto const&) {
            testing_support::TestServer::Reply reply;
            reply.body = replyBody();
            reply.contentType = "application/json";
            return reply;
        });
        return server().url("/deal");
    }();
    return url;
}

void ThroughWrapper(benchmark::State& state)
{
    net::Transport::install(std::make_shared<net::CurlTransport>());
    auto wrapper = std::make_shared<kd::KDNetworkWrapper>();
    auto url = net::Url::parse(dealUrl());
    for (auto _ : state) {
        bool done = false;
        auto request = kd::KDASIFormDataRequest::create(url);
        request->setMethod("GET");
        request->setCompletionCallback([&](auto const& ended) {
            done = true;
            benchmark::DoNotOptimize(ended->responseData().data());
        });
        request->setFailureCallback([&](auto const&) { done = true; });
        wrapper->send(request);
        base::RunLoop::main().runUntil([&] { return done; }, 10.0);
        if (request->statusCode() != 200)
            state.SkipWithError("request failed");
    }
    net::Transport::install(nullptr);
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The same exchange driven by hand on a multi handle, as the transport does, without the
// thread hop and the run loop.
void BareCurl(benchmark::State& state)
{
    CURLM* multi = curl_multi_init();
    CURL* handle = curl_easy_init();
    std::string body;
    curl_easy_setopt(handle, CURLOPT_URL, dealUrl().c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    // What the transport asks for: "" would also accept brotli, which the server then spends
    // most of the time compressing.
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    for (auto _ : state) {
        body.clear();
        curl_multi_add_handle(multi, handle);
        int running = 1;
        while (running) {
            curl_multi_perform(multi, &running);
            if (running)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        int left = 0;
        CURLMsg* message = curl_multi_info_read(multi, &left);
        if (!message || message->data.result != CURLE_OK)
            state.SkipWithError("request failed");
        curl_multi_remove_handle(multi, handle);
        benchmark::DoNotOptimize(body.data());
    }
    curl_easy_cleanup(handle);
    curl_multi_cleanup(multi);
}

} // namespace

BENCHMARK(ThroughWrapper)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BareCurl)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    base::RunLoop::main();
    int result = bench_support::runWithRatios(argc, argv,
        { { "ThroughWrapper", "BareCurl", "KDNetworkWrapper GET over curl / bare libcurl, loopback keep-alive", 1.2 } });
    curl_global_cleanup();
    return result;
}
