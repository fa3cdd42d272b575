#include "platform/ui/ImageCodecs.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <gif_lib.h>
#include <jpeglib.h>
// jpeglib.h must come first: jerror.h relies on its types.
#include <jerror.h>
#include <png.h>
#include <webp/decode.h>

namespace ui::codecs {

namespace {

bool startsWith(std::span<std::uint8_t const> bytes, std::size_t offset, char const* magic)
{
    std::size_t length = std::strlen(magic);
    return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, magic, length) == 0;
}

bool fits(std::size_t width, std::size_t height, std::size_t frames = 1)
{
    return width > 0 && height > 0 && width <= maxPixels && height <= maxPixels
        && width * height <= maxPixels / frames;
}

bool anyTransparent(std::vector<std::uint8_t> const& rgba)
{
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255)
            return true;
    }
    return false;
}

// JPEG. libjpeg reports fatal errors through error_exit, which must not return: we jump back to the
// setjmp in the reading or writing function. Everything that changes after the setjmp (the library's
// state included) lives in a record owned by the caller, so the jump leaves nothing indeterminate.

struct JpegError {
    jpeg_error_mgr manager; // first, so the library's pointer to it is a pointer to the whole.
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegMessage(j_common_ptr info, int level)
{
    // A file cut short only earns a warning, and the library pads the picture with grey. A partial
    // picture is not what was sent, so it is refused like any other error.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        jpegFail(info);
}

void jpegSilent(j_common_ptr) { }

void installJpegErrors(JpegError& error)
{
    jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegMessage;
    error.manager.output_message = jpegSilent;
}

struct JpegRead {
    jpeg_decompress_struct info;
    JpegError error;
    Bitmap bitmap;
};

bool readJpeg(std::span<std::uint8_t const> bytes, JpegRead& state)
{
    auto& info = state.info;
    auto& out = state.bitmap;
    installJpegErrors(state.error);
    info.err = &state.error.manager;
    if (setjmp(state.error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // CMYK cannot be converted by the library; it is read as is and converted below.
    info.out_color_space = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (!fits(info.output_width, info.output_height) || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    try {
        out.rgba.resize(std::size_t(out.width) * out.height * 4);
    } catch (std::bad_alloc const&) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + std::size_t(info.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (info.out_color_space == JCS_CMYK) {
        // Adobe's files store CMYK inverted; others store it plainly.
        bool inverted = info.saw_Adobe_marker;
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            auto* p = &out.rgba[i];
            int k = inverted ? p[3] : 255 - p[3];
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>((inverted ? p[c] : 255 - p[c]) * k / 255);
            p[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Collects the compressed bytes in a vector, a chunk at a time.
struct VectorDestination {
    jpeg_destination_mgr manager; // first, as for JpegError.
    std::vector<std::uint8_t>* out;
    std::array<JOCTET, 4096> chunk;

    static VectorDestination& of(j_compress_ptr info) { return *reinterpret_cast<VectorDestination*>(info->dest); }
    static void start(j_compress_ptr info)
    {
        auto& self = of(info);
        self.manager.next_output_byte = self.chunk.data();
        self.manager.free_in_buffer = self.chunk.size();
    }
    static bool append(j_compress_ptr info, std::size_t count)
    {
        auto& self = of(info);
        try {
            self.out->insert(self.out->end(), self.chunk.begin(), self.chunk.begin() + count);
        } catch (std::bad_alloc const&) {
            return false;
        }
        return true;
    }
    static boolean flush(j_compress_ptr info)
    {
        if (!append(info, of(info).chunk.size()))
            ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
        start(info);
        return TRUE;
    }
    static void finish(j_compress_ptr info)
    {
        if (!append(info, of(info).chunk.size() - of(info).manager.free_in_buffer))
            ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    }
};

struct JpegWrite {
    jpeg_compress_struct info;
    JpegError error;
    VectorDestination destination;
    std::vector<JSAMPLE> row;
};

bool writeJpeg(int width, int height, std::span<std::uint8_t const> rgba, bool withAlpha, int quality, JpegWrite& state)
{
    auto& info = state.info;
    installJpegErrors(state.error);
    info.err = &state.error.manager;
    if (setjmp(state.error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    state.destination.manager.init_destination = VectorDestination::start;
    state.destination.manager.empty_output_buffer = VectorDestination::flush;
    state.destination.manager.term_destination = VectorDestination::finish;
    info.dest = &state.destination.manager;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto const* source = rgba.data() + std::size_t(info.next_scanline) * width * 4;
        for (int x = 0; x < width; ++x) {
            int alpha = withAlpha ? source[x * 4 + 3] : 255;
            for (int c = 0; c < 3; ++c)
                state.row[x * 3 + c] = static_cast<JSAMPLE>((source[x * 4 + c] * alpha + 127) / 255);
        }
        JSAMPROW row = state.row.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// GIF.

struct GifSource {
    std::span<std::uint8_t const> bytes;
    std::size_t offset = 0;
};

int readGifBytes(GifFileType* gif, GifByteType* buffer, int length)
{
    auto& source = *static_cast<GifSource*>(gif->UserData);
    std::size_t count = std::min(static_cast<std::size_t>(std::max(length, 0)), source.bytes.size() - source.offset);
    std::memcpy(buffer, source.bytes.data() + source.offset, count);
    source.offset += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

struct FrameRect {
    int left, top, right, bottom;
};

FrameRect clipped(GifImageDesc const& desc, int width, int height)
{
    return { std::clamp(desc.Left, 0, width), std::clamp(desc.Top, 0, height),
        std::clamp(desc.Left + desc.Width, 0, width), std::clamp(desc.Top + desc.Height, 0, height) };
}

void drawGifFrame(SavedImage const& image, ColorMapObject const* colours, int transparent, int width,
    FrameRect r, std::vector<std::uint8_t>& canvas)
{
    if (!colours || !image.RasterBits)
        return;
    auto const& desc = image.ImageDesc;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            int index = image.RasterBits[std::size_t(y - desc.Top) * desc.Width + (x - desc.Left)];
            if (index == transparent || index >= colours->ColorCount)
                continue;
            auto const& colour = colours->Colors[index];
            auto* p = &canvas[(std::size_t(y) * width + x) * 4];
            p[0] = colour.Red;
            p[1] = colour.Green;
            p[2] = colour.Blue;
            p[3] = 255;
        }
    }
}

void clearRect(FrameRect r, int width, std::vector<std::uint8_t>& canvas)
{
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(canvas.begin() + (std::size_t(y) * width + r.left) * 4, std::size_t(r.right - r.left) * 4, 0);
}

} // namespace

Format sniff(std::span<std::uint8_t const> bytes)
{
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1a\n"))
        return Format::Png;
    if (startsWith(bytes, 0, "\xff\xd8\xff"))
        return Format::Jpeg;
    if (startsWith(bytes, 0, "GIF87a") || startsWith(bytes, 0, "GIF89a"))
        return Format::Gif;
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP"))
        return Format::Webp;
    return Format::Unknown;
}

namespace {

bool endsWith(std::span<std::uint8_t const> bytes, std::span<std::uint8_t const> tail)
{
    return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - tail.size());
}

std::optional<Header> readPngHeader(std::span<std::uint8_t const> bytes)
{
    // The end chunk: length 0, "IEND", its CRC.
    static constexpr std::uint8_t end[] = { 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82 };
    if (!endsWith(bytes, end))
        return std::nullopt;
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    Header header { Format::Png, static_cast<int>(image.width), static_cast<int>(image.height),
        (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 };
    bool const sized = fits(image.width, image.height);
    png_image_free(&image);
    return sized ? std::optional(header) : std::nullopt;
}

struct JpegHeaderRead {
    jpeg_decompress_struct info;
    JpegError error;
};

bool readJpegHeaderInto(std::span<std::uint8_t const> bytes, JpegHeaderRead& state, Header& header)
{
    auto& info = state.info;
    installJpegErrors(state.error);
    info.err = &state.error.manager;
    if (setjmp(state.error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    header = { Format::Jpeg, static_cast<int>(info.image_width), static_cast<int>(info.image_height), false };
    bool const sized = fits(info.image_width, info.image_height);
    jpeg_destroy_decompress(&info);
    return sized;
}

std::optional<Header> readJpegHeader(std::span<std::uint8_t const> bytes)
{
    static constexpr std::uint8_t end[] = { 0xff, 0xd9 };
    if (!endsWith(bytes, end))
        return std::nullopt;
    auto state = std::make_unique<JpegHeaderRead>();
    Header header;
    if (!readJpegHeaderInto(bytes, *state, header))
        return std::nullopt;
    return header;
}

std::optional<Header> readWebpHeader(std::span<std::uint8_t const> bytes)
{
    // The container's size (after its first 8 bytes) is a little-endian 32-bit number.
    if (bytes.size() < 12)
        return std::nullopt;
    std::size_t const container = std::size_t(bytes[4]) | std::size_t(bytes[5]) << 8 | std::size_t(bytes[6]) << 16
        | std::size_t(bytes[7]) << 24;
    int width = 0;
    int height = 0;
    if (container + 8 > bytes.size() || !WebPGetInfo(bytes.data(), bytes.size(), &width, &height) || !fits(width, height))
        return std::nullopt;
    // Opaque as decodeWebp() reports it.
    return Header { Format::Webp, width, height, false };
}

} // namespace

std::optional<Header> readHeader(std::span<std::uint8_t const> bytes)
{
    switch (sniff(bytes)) {
    case Format::Png:
        return readPngHeader(bytes);
    case Format::Jpeg:
        return readJpegHeader(bytes);
    case Format::Webp:
        return readWebpHeader(bytes);
    case Format::Gif:
    case Format::Unknown:
        break;
    }
    return std::nullopt;
}

std::optional<Decoded> decode(std::span<std::uint8_t const> bytes)
{
    auto still = [](std::optional<Bitmap> bitmap) -> std::optional<Decoded> {
        if (!bitmap)
            return std::nullopt;
        Decoded decoded;
        decoded.frames.push_back(std::move(*bitmap));
        decoded.delays.push_back(0);
        return decoded;
    };
    switch (sniff(bytes)) {
    case Format::Png:
        return still(decodePng(bytes));
    case Format::Jpeg:
        return still(decodeJpeg(bytes));
    case Format::Gif:
        return decodeGif(bytes);
    case Format::Webp:
        return still(decodeWebp(bytes));
    case Format::Unknown:
        break;
    }
    return std::nullopt;
}

std::optional<Bitmap> decodePng(std::span<std::uint8_t const> bytes)
{
    // The simplified reading interface keeps libpng's longjmp inside the library.
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    Bitmap bitmap;
    bitmap.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    if (!fits(image.width, image.height)) {
        png_image_free(&image);
        return std::nullopt;
    }
    bitmap.width = static_cast<int>(image.width);
    bitmap.height = static_cast<int>(image.height);
    try {
        bitmap.rgba.resize(PNG_IMAGE_SIZE(image));
    } catch (std::bad_alloc const&) {
        png_image_free(&image);
        return std::nullopt;
    }
    if (!png_image_finish_read(&image, nullptr, bitmap.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return bitmap;
}

std::optional<Bitmap> decodeJpeg(std::span<std::uint8_t const> bytes)
{
    auto state = std::make_unique<JpegRead>();
    if (!readJpeg(bytes, *state))
        return std::nullopt;
    state->bitmap.hasAlpha = false;
    return std::move(state->bitmap);
}

std::optional<Decoded> decodeGif(std::span<std::uint8_t const> bytes)
{
    GifSource source { bytes };
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readGifBytes, &error));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1)
        return std::nullopt;

    int width = gif->SWidth > 0 ? gif->SWidth : gif->SavedImages[0].ImageDesc.Width;
    int height = gif->SHeight > 0 ? gif->SHeight : gif->SavedImages[0].ImageDesc.Height;
    if (!fits(width, height, gif->ImageCount))
        return std::nullopt;

    Decoded decoded;
    try {
        std::vector<std::uint8_t> canvas(std::size_t(width) * height * 4, 0);
        std::vector<std::uint8_t> beforeFrame;
        for (int i = 0; i < gif->ImageCount; ++i) {
            auto const& image = gif->SavedImages[i];
            GraphicsControlBlock control {};
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif.get(), i, &control);
            auto rect = clipped(image.ImageDesc, width, height);
            if (control.DisposalMode == DISPOSE_PREVIOUS)
                beforeFrame = canvas;
            auto const* colours = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            drawGifFrame(image, colours, control.TransparentColor, width, rect, canvas);

            Bitmap frame { width, height, canvas, anyTransparent(canvas) };
            decoded.frames.push_back(std::move(frame));
            decoded.delays.push_back(control.DelayTime / 100.0);

            if (control.DisposalMode == DISPOSE_BACKGROUND)
                clearRect(rect, width, canvas);
            else if (control.DisposalMode == DISPOSE_PREVIOUS)
                canvas = beforeFrame;
        }
    } catch (std::bad_alloc const&) {
        return std::nullopt;
    }
    return decoded;
}

std::optional<Bitmap> decodeWebp(std::span<std::uint8_t const> bytes)
{
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height) || !fits(width, height))
        return std::nullopt;
    std::unique_ptr<std::uint8_t, decltype(&WebPFree)> pixels(WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height), WebPFree);
    if (!pixels)
        return std::nullopt;
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.assign(pixels.get(), pixels.get() + std::size_t(width) * height * 4);
    // NOTE: the app wraps decoded WebP pixels in a bitmap that declares no alpha, so its WebP pictures
    // count as opaque even when the file has transparency. The alpha bytes are kept as decoded.
    bitmap.hasAlpha = false;
    return bitmap;
}

std::vector<std::uint8_t> encodePng(int width, int height, std::span<std::uint8_t const> rgba, bool withAlpha)
{
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4)
        return {};
    std::vector<std::uint8_t> rgb;
    if (!withAlpha) {
        rgb.reserve(std::size_t(width) * height * 3);
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    }
    void const* buffer = withAlpha ? static_cast<void const*>(rgba.data()) : rgb.data();

    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // One pass into a buffer of the largest size the encoding can take; asking libpng for the
    // exact size first would compress the picture twice. The buffer is left uninitialised, so only
    // the pages the encoding fills are ever touched.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::unique_ptr<std::uint8_t[]> buffered(new (std::nothrow) std::uint8_t[size]);
    if (!buffered || !png_image_write_to_memory(&image, buffered.get(), &size, 0, buffer, 0, nullptr))
        return {};
    return { buffered.get(), buffered.get() + size };
}

std::vector<std::uint8_t> encodeJpeg(int width, int height, std::span<std::uint8_t const> rgba, bool withAlpha, int quality)
{
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4)
        return {};
    std::vector<std::uint8_t> out;
    auto state = std::make_unique<JpegWrite>();
    state->destination.out = &out;
    state->row.resize(std::size_t(width) * 3);
    if (!writeJpeg(width, height, rgba, withAlpha, quality, *state))
        return {};
    return out;
}

} // namespace ui::codecs
