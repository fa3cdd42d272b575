/*
 * Builds immutable pictures from raw RGBA buffers, encoded bytes, a single colour or a list of
 * frames, and derives new pictures by copying one and changing a few fields. Still PNG, JPEG or
 * WebP bytes that look complete keep only their header's size at first; the shared Encoded record
 * decodes the pixels on first demand under its own mutex, and copies share that record. Every read
 * of pixels goes through pixelBuffer, which returns either the stored buffer or the lazily decoded
 * one. Named resource images come from a process-wide, mutex-guarded cache whose resource source
 * can be replaced, and replacing it empties the cache.
 */
#include "platform/ui/Image.h"

#include "platform/base/Bundle.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/ui/ImageCodecs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <new>

namespace ui {

namespace {

// The parts of a resource source left empty: the main bundle, and the device's screen scale.
Image::ResourceSource withDefaults(Image::ResourceSource source)
{
    // Only the empty parts are filled, so a caller can override one function and keep the default
    // for the other.
    if (!source.pathForResource) {
        source.pathForResource = [](std::string const& fileName) -> std::optional<std::filesystem::path> {
            return base::Bundle::main()->pathForResource(fileName);
        };
    }
    if (!source.screenScale)
        source.screenScale = [] { return base::DeviceProfile::current()->scale; };
    return source;
}

// This state is shared by named(), setResourceSource() and mainScreenScale(), and the mutex guards
// both the source and the cache.
struct NamedImages {
    std::mutex mutex;
    Image::ResourceSource source = withDefaults({});
    std::map<std::string, std::shared_ptr<Image>> kept;
};

NamedImages& namedImages()
{
    static NamedImages shared;
    return shared;
}

double validScale(double scale)
{
    // Zero, negative and NaN scales all become 1, because NaN > 0 is false.
    return scale > 0 ? scale : 1;
}

// "name@2x.png" -> 2; 1 when the name carries no scale.
double scaleFromFileName(std::filesystem::path const& path)
{
    auto stem = path.stem().string();
    auto at = stem.rfind('@');
    // The stem must end in exactly "@Nx": "icon@2x" has '@' at 4 and size 7 = 4 + 3, so the result
    // is 2, while "icon@10x" and "icon@1x" give 1.
    if (at == std::string::npos || stem.size() != at + 3 || stem[at + 2] != 'x')
        return 1;
    char digit = stem[at + 1];
    return digit >= '2' && digit <= '9' ? digit - '0' : 1;
}

std::uint8_t channel(double value)
{
    // The value is clamped before scaling: 0.5 gives 127.5, which rounds to 128, and anything
    // above 1 gives 255.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

int pixelCount(double points, double scale)
{
    // Halves round away from zero: 1.5 points at scale 3 is 4.5, which gives 5 pixels.
    return static_cast<int>(std::lround(points * scale));
}

std::shared_ptr<Image> imageFrom(codecs::Bitmap bitmap, double scale)
{
    return std::make_shared<Image>(bitmap.width, bitmap.height,
        std::make_shared<Image::Pixels const>(std::move(bitmap.rgba)), scale, bitmap.hasAlpha);
}

// The pixels of a still picture whose header said width x height; transparent black when the data
// after the header turns out damaged.
std::shared_ptr<Image::Pixels const> decodeStill(std::vector<std::uint8_t> const& bytes, int width, int height)
{
    // The product is computed in size_t, so large sides cannot overflow int.
    std::size_t const size = std::size_t(width) * height * 4;
    try {
        auto decoded = codecs::decode(bytes);
        // The result is accepted only when it is one frame whose byte count matches the header's
        // size. Anything else, including running out of memory, yields transparent black of that
        // size.
        if (decoded && decoded->frames.size() == 1 && decoded->frames.front().rgba.size() == size)
            return std::make_shared<Image::Pixels const>(std::move(decoded->frames.front().rgba));
    } catch (std::bad_alloc const&) {
    }
    return std::make_shared<Image::Pixels const>(size, 0);
}

} // namespace

// The mutex makes the first decode happen once even when several threads ask for the pixels at the
// same time.
struct Image::Encoded {
    std::mutex mutex;
    std::vector<std::uint8_t> bytes; // let go once the pixels are kept
    std::shared_ptr<Pixels const> pixels;
};

Image::Image(int pixelWidth, int pixelHeight, std::shared_ptr<Pixels const> pixels, double scale, bool hasAlpha)
    : m_pixelWidth(pixelWidth)
    , m_pixelHeight(pixelHeight)
    , m_pixels(std::move(pixels))
    , m_scale(scale)
    , m_hasAlpha(hasAlpha)
{
}

std::shared_ptr<Image> Image::create(int pixelWidth, int pixelHeight, Pixels rgba, double scale, bool hasAlpha)
{
    if (pixelWidth <= 0 || pixelHeight <= 0 || rgba.size() != std::size_t(pixelWidth) * pixelHeight * 4)
        return nullptr;
    return std::make_shared<Image>(pixelWidth, pixelHeight, std::make_shared<Pixels const>(std::move(rgba)),
        validScale(scale), hasAlpha);
}

std::shared_ptr<Image> Image::decode(std::span<std::uint8_t const> bytes, double scale)
{
    // The span is copied into a vector because an image read lazily keeps its bytes.
    return fromBytes({ bytes.begin(), bytes.end() }, scale);
}

std::shared_ptr<Image> Image::fromBytes(std::vector<std::uint8_t>&& bytes, double scale)
{
    scale = validScale(scale);
    try {
        // A header is returned only for complete-looking PNG, JPEG or WebP bytes within the
        // limits. Such an image gets no pixels yet, just the kept bytes. GIFs and anything else
        // are decoded in full here instead.
        if (auto header = codecs::readHeader(bytes)) {
            auto image = std::make_shared<Image>(header->width, header->height, nullptr, scale, header->hasAlpha);
            image->m_encoded = std::make_shared<Encoded>();
            image->m_encoded->bytes = std::move(bytes);
            return image;
        }
        auto decoded = codecs::decode(bytes);
        if (!decoded)
            return nullptr;
        // A single frame becomes a still image with empty frames and delays.
        if (decoded->frames.size() == 1)
            return imageFrom(std::move(decoded->frames.front()), scale);
        std::vector<std::shared_ptr<Image>> frames;
        for (auto& frame : decoded->frames)
            frames.push_back(imageFrom(std::move(frame), scale));
        // The top image is a copy of the first frame, so its own pixels are that frame's. The
        // duration is the sum of the delays: 0.1, 0.1 and 0.2 give 0.4.
        auto image = frames.front()->copy();
        image->m_frames = std::move(frames);
        image->m_frameDelays = std::move(decoded->delays);
        for (double delay : image->m_frameDelays)
            image->m_duration += delay;
        return image;
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}

std::shared_ptr<Image> Image::contentsOfFile(std::filesystem::path const& path)
{
    auto bytes = base::FileManager::readData(path.string());
    if (!bytes)
        return nullptr;
    auto image = fromBytes(std::move(*bytes), scaleFromFileName(path));
    if (image)
        image->m_resourceName = path.filename().string();
    return image;
}

std::shared_ptr<Image> Image::withColor(Color const& color, Size size, double scale)
{
    scale = validScale(scale);
    int width = pixelCount(size.width, scale);
    int height = pixelCount(size.height, scale);
    // The pixel count is checked in size_t against codecs::maxPixels before the buffer is
    // allocated.
    if (width <= 0 || height <= 0 || std::size_t(width) * height > codecs::maxPixels)
        return nullptr;
    Pixel pixel { channel(color.red), channel(color.green), channel(color.blue), channel(color.alpha) };
    Pixels rgba(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = pixel.r;
        rgba[i + 1] = pixel.g;
        rgba[i + 2] = pixel.b;
        rgba[i + 3] = pixel.a;
    }
    // hasAlpha follows the rounded alpha byte, so an alpha of 0.999 rounds to 255 and the image
    // counts as opaque.
    return create(width, height, std::move(rgba), scale, pixel.a != 255);
}

std::shared_ptr<Image> Image::animated(std::vector<std::shared_ptr<Image>> frames, double duration)
{
    // Null frames are dropped before counting.
    std::erase(frames, nullptr);
    if (frames.empty())
        return nullptr;
    auto image = frames.front()->copy();
    // The delays are assigned before the frames are moved out, because frames.size() is read here.
    // For example, 4 frames over 2 seconds get 0.5 each.
    image->m_frameDelays.assign(frames.size(), duration / frames.size());
    image->m_frames = std::move(frames);
    image->m_duration = duration;
    return image;
}

std::shared_ptr<Image> Image::named(std::string const& name)
{
    if (name.empty())
        return nullptr;
    ResourceSource source;
    {
        auto& shared = namedImages();
        std::lock_guard lock(shared.mutex);
        if (auto kept = shared.kept.find(name); kept != shared.kept.end())
            return kept->second;
        source = shared.source;
    }

    std::filesystem::path file(name);
    // For "icon", base is "icon" and extension ".png"; for "icon.jpg", base is "icon" and
    // extension ".jpg".
    auto extension = file.has_extension() ? file.extension().string() : std::string(".png");
    auto base = file.has_extension() ? name.substr(0, name.size() - extension.size()) : name;
    std::vector<std::string> candidates;
    int screenScale = source.screenScale ? static_cast<int>(source.screenScale()) : 1;
    for (int scale = std::min(screenScale, 9); scale >= 2; --scale)
        candidates.push_back(base + "@" + std::to_string(scale) + "x" + extension);
    candidates.push_back(base + extension);

    for (auto const& candidate : candidates) {
        auto path = source.pathForResource(candidate);
        if (!path)
            continue;
        auto image = contentsOfFile(*path);
        if (!image)
            continue;
        // This replaces the file name set by contentsOfFile() with the name that was asked for.
        image->m_resourceName = name;
        auto& shared = namedImages();
        std::lock_guard lock(shared.mutex);
        // emplace does not overwrite an existing entry, so when two threads race, both get the
        // entry cached first.
        return shared.kept.emplace(name, image).first->second;
    }
    return nullptr;
}

void Image::setResourceSource(ResourceSource source)
{
    auto& shared = namedImages();
    std::lock_guard lock(shared.mutex);
    shared.source = withDefaults(std::move(source));
    // Cached images from the old source are forgotten, so they are not returned under the new one.
    shared.kept.clear();
}

double Image::mainScreenScale()
{
    auto& shared = namedImages();
    std::function<double()> scale;
    {
        std::lock_guard lock(shared.mutex);
        // The function is copied under the lock and called after it is released, so the callback
        // runs without the shared mutex held.
        scale = shared.source.screenScale;
    }
    return validScale(scale());
}

void Image::resetForTesting()
{
    setResourceSource({});
}

std::shared_ptr<Image::Pixels const> Image::pixelBuffer(bool keep) const
{
    // An image either holds its pixels or has them in the Encoded record that fromBytes set up.
    if (m_pixels)
        return m_pixels;
    std::lock_guard lock(m_encoded->mutex);
    if (m_encoded->pixels)
        return m_encoded->pixels;
    auto pixels = decodeStill(m_encoded->bytes, m_pixelWidth, m_pixelHeight);
    // When kept, the bytes are released and later calls return the same buffer. When not kept, the
    // bytes stay and each call decodes again.
    if (keep) {
        m_encoded->pixels = pixels;
        m_encoded->bytes = {};
    }
    return pixels;
}

Image::Pixels const& Image::pixels() const
{
    return *pixelBuffer(true);
}

Pixel Image::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_pixelWidth || y >= m_pixelHeight)
        return {};
    // Each pixel is 4 bytes and rows have no padding, so pixel (x, y) starts at (y * width + x) *
    // 4.
    auto const* p = pixels().data() + (std::size_t(y) * m_pixelWidth + x) * 4;
    return { p[0], p[1], p[2], p[3] };
}

std::shared_ptr<Image> Image::copy() const
{
    // The copy shares the pixel buffer, the Encoded record and the frame images through their
    // shared_ptrs.
    return std::make_shared<Image>(*this);
}

std::shared_ptr<Image> Image::withResourceName(std::string name) const
{
    auto image = copy();
    image->m_resourceName = std::move(name);
    return image;
}

std::shared_ptr<Image> Image::withOrientation(ImageOrientation orientation) const
{
    auto image = copy();
    image->m_orientation = orientation;
    return image;
}

std::shared_ptr<Image> Image::stretchable(int leftCapWidth, int topCapHeight) const
{
    auto image = copy();
    image->m_leftCapWidth = leftCapWidth;
    image->m_topCapHeight = topCapHeight;
    auto points = size();
    // For a 20 x 10 point image with left 9 and top 4, the insets are top 4, left 9, bottom 10 - 4
    // - 1 = 5 and right 20 - 9 - 1 = 10. A zero cap leaves both insets on that axis at 0.
    image->m_capInsets = { double(topCapHeight), double(leftCapWidth),
        topCapHeight > 0 ? points.height - topCapHeight - 1 : 0, leftCapWidth > 0 ? points.width - leftCapWidth - 1 : 0 };
    return image;
}

std::shared_ptr<Image> Image::resizable(EdgeInsets capInsets) const
{
    auto image = copy();
    image->m_capInsets = capInsets;
    return image;
}

std::shared_ptr<Image> Image::resized(Size size, double scale) const
{
    scale = validScale(scale);
    int width = pixelCount(size.width, scale);
    int height = pixelCount(size.height, scale);
    if (width <= 0 || height <= 0 || std::size_t(width) * height > codecs::maxPixels)
        return nullptr;

    // Bilinear sampling on premultiplied values, so transparent pixels lend no colour to their
    // neighbours.
    auto const& source = pixels();
    auto premultiplied = [&](int x, int y, int c) {
        auto const* p = &source[(std::size_t(y) * m_pixelWidth + x) * 4];
        // Colour channels are weighted by alpha, and alpha itself is passed through unchanged.
        return c == 3 ? double(p[3]) : p[c] * (p[3] / 255.0);
    };
    Pixels rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Output pixel centres are mapped to source pixel centres. Shrinking 4 to 2, x = 0 gives
        // 0.5 * 4 / 2 - 0.5 = 0.5, which mixes source pixels 0 and 1 equally. The clamp keeps the
        // edges inside the source.
        double sy = std::clamp((y + 0.5) * m_pixelHeight / height - 0.5, 0.0, m_pixelHeight - 1.0);
        int y0 = static_cast<int>(sy);
        int y1 = std::min(y0 + 1, m_pixelHeight - 1);
        double fy = sy - y0;
        for (int x = 0; x < width; ++x) {
            double sx = std::clamp((x + 0.5) * m_pixelWidth / width - 0.5, 0.0, m_pixelWidth - 1.0);
            int x0 = static_cast<int>(sx);
            int x1 = std::min(x0 + 1, m_pixelWidth - 1);
            double fx = sx - x0;
            double value[4];
            for (int c = 0; c < 4; ++c) {
                double top = premultiplied(x0, y0, c) * (1 - fx) + premultiplied(x1, y0, c) * fx;
                double bottom = premultiplied(x0, y1, c) * (1 - fx) + premultiplied(x1, y1, c) * fx;
                value[c] = top * (1 - fy) + bottom * fy;
            }
            auto* out = &rgba[(std::size_t(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = value[3] > 0 ? channel(value[c] / value[3]) : 0;
            out[3] = static_cast<std::uint8_t>(std::lround(value[3]));
        }
    }
    return create(width, height, std::move(rgba), scale, m_hasAlpha);
}

std::shared_ptr<Image> Image::cropped(Rect const& rect) const
{
    // The rect is scaled to pixels and clipped to the bounds: at scale 2, (1, 1, 2, 2) points
    // becomes (2, 2, 4, 4) pixels.
    auto inPixels = Rect(rect.x() * m_scale, rect.y() * m_scale, rect.width() * m_scale, rect.height() * m_scale)
                        .integral()
                        .intersection(Rect(0, 0, m_pixelWidth, m_pixelHeight));
    int left = static_cast<int>(inPixels.x());
    int top = static_cast<int>(inPixels.y());
    int width = static_cast<int>(inPixels.width());
    int height = static_cast<int>(inPixels.height());
    if (width <= 0 || height <= 0)
        return nullptr;
    auto const& source = pixels();
    Pixels rgba;
    rgba.reserve(std::size_t(width) * height * 4);
    for (int y = top; y < top + height; ++y) {
        auto row = source.begin() + (std::size_t(y) * m_pixelWidth + left) * 4;
        rgba.insert(rgba.end(), row, row + std::size_t(width) * 4);
    }
    return create(width, height, std::move(rgba), m_scale, m_hasAlpha);
}

std::vector<std::uint8_t> Image::pngData() const
{
    return codecs::encodePng(m_pixelWidth, m_pixelHeight, *pixelBuffer(false), m_hasAlpha);
}

std::vector<std::uint8_t> Image::pngData(int maxSide) const
{
    if (maxSide <= 0)
        return {};
    if (m_pixelWidth <= maxSide && m_pixelHeight <= maxSide)
        return pngData();
    std::optional<codecs::Bitmap> bitmap;
    // Bytes whose pixels were never kept are decoded straight to the smaller size under the
    // record's lock. Otherwise the full pixels are reduced below.
    if (!m_pixels) {
        std::lock_guard lock(m_encoded->mutex);
        if (!m_encoded->pixels) {
            bitmap = codecs::decodeFitting(m_encoded->bytes, maxSide);
            // Damaged behind a sound header: transparent, as its pixels are.
            if (!bitmap) {
                // The fallback uses the same size the box reduction of full pixels would give.
                auto [width, height] = codecs::reducedSize(m_pixelWidth, m_pixelHeight, maxSide);
                bitmap = codecs::Bitmap { width, height, Pixels(std::size_t(width) * height * 4, 0), m_hasAlpha };
            }
        }
    }
    if (!bitmap)
        bitmap = codecs::reduced(m_pixelWidth, m_pixelHeight, *pixelBuffer(false), m_hasAlpha, maxSide);
    return codecs::encodePng(bitmap->width, bitmap->height, bitmap->rgba, m_hasAlpha);
}

std::vector<std::uint8_t> Image::jpegData(double quality) const
{
    // Quality is clamped to 0–1 and scaled, so 0.85 becomes 85.
    return codecs::encodeJpeg(m_pixelWidth, m_pixelHeight, *pixelBuffer(false), m_hasAlpha, static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
}

} // namespace ui
