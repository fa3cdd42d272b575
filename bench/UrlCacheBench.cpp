// Reading a picture back from the URL cache against the bare operations under it, in one run:
// a memory hit (lock, lookup by URL text) against a bare std::unordered_map lookup; a disk hit
// of the data (key digest, age check, read) against a bare read of the same file; and a disk hit
// of the picture (read and decode) against a bare read and decode. The ratios are printed at the
// end.

#include "bench/BenchRatio.h"
#include "framework/Core/KDURLCache.h"
#include "platform/base/Sandbox.h"
#include "platform/ui/Image.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

std::string const pictureUrl = "http://img.example.com/deals/2014/05/1234567_320x320.png";
constexpr int urlCount = 500; // the memory level of a long list screen

std::filesystem::path benchRoot()
{
    return std::filesystem::temp_directory_path() / ("mirelle-urlcache-bench-" + std::to_string(::getpid()));
}

// An 80 x 80 point gradient: a list thumbnail with real bytes to encode.
std::shared_ptr<ui::Image> picture()
{
    ui::Image::Pixels rgba;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            rgba.insert(rgba.end(), { std::uint8_t(x * 3), std::uint8_t(y * 3), std::uint8_t((x * y) & 0xff), 255 });
        }
    }
    return ui::Image::create(80, 80, std::move(rgba));
}

std::string urlAt(int index)
{
    return "http://img.example.com/deals/2014/05/" + std::to_string(1234000 + index) + "_320x320.png";
}

struct Setup {
    std::shared_ptr<kd::KDURLCache> cache;
    std::unordered_map<std::string, std::shared_ptr<ui::Image>> map;
    std::string filePath;

    Setup()
    {
        base::Sandbox::setRoot(benchRoot().string());
        cache = kd::KDURLCache::create();
        auto image = picture();
        for (int i = 0; i < urlCount; ++i) {
            cache->storeImage(image, urlAt(i));
            map.emplace(urlAt(i), image);
        }
        cache->storeImage(image, pictureUrl);
        map.emplace(pictureUrl, image);
        cache->storeDataForURL(image->pngData(), pictureUrl);
        filePath = cache->cachePathForURL(pictureUrl);
    }
};

Setup& setup()
{
    static Setup shared;
    return shared;
}

// The least a read can do: open, size, one read, close.
std::vector<std::uint8_t> readFile(std::string const& path)
{
    std::vector<std::uint8_t> bytes;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    struct stat info { };
    if (::fstat(fd, &info) == 0) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        auto got = ::read(fd, bytes.data(), bytes.size());
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    ::close(fd);
    return bytes;
}

void CacheMemoryHit(benchmark::State& state)
{
    auto& cache = *setup().cache;
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.imageForURL(pictureUrl));
}

void BareMapLookup(benchmark::State& state)
{
    auto& map = setup().map;
    for (auto _ : state) {
        auto found = map.find(pictureUrl);
        benchmark::DoNotOptimize(found == map.end() ? nullptr : found->second);
    }
}

void CacheDiskHit(benchmark::State& state)
{
    auto& cache = *setup().cache;
    for (auto _ : state) {
        auto data = cache.dataForURL(pictureUrl);
        if (!data)
            state.SkipWithError("no file");
        benchmark::DoNotOptimize(data);
    }
}

void BareFileRead(benchmark::State& state)
{
    auto const& path = setup().filePath;
    for (auto _ : state)
        benchmark::DoNotOptimize(readFile(path));
}

void CacheDiskImageHit(benchmark::State& state)
{
    // A fresh instance has nothing in memory: every read decodes the file.
    setup();
    auto cache = kd::KDURLCache::create();
    for (auto _ : state) {
        auto image = cache->imageForURL(pictureUrl);
        if (!image)
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(image);
    }
}

void BareReadAndDecode(benchmark::State& state)
{
    auto const& path = setup().filePath;
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::Image::decode(readFile(path)));
}

BENCHMARK(CacheMemoryHit);
BENCHMARK(BareMapLookup);
BENCHMARK(CacheDiskHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareFileRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(CacheDiskImageHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareReadAndDecode)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    int result = bench_support::runWithRatios(argc, argv,
        { { "CacheMemoryHit", "BareMapLookup", "memory hit / bare unordered_map lookup" },
            { "CacheDiskHit", "BareFileRead", "disk hit (data) / bare file read" },
            { "CacheDiskImageHit", "BareReadAndDecode", "disk hit (picture) / bare read and decode" } });
    std::error_code ignored;
    std::filesystem::remove_all(benchRoot(), ignored);
    return result;
}
