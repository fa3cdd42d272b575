#include "platform/ui/ImageCodecs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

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

// Why a picture of `frames` frames of width x height pixels is past the limits; nothing when it is
// within them (or has no size, which is damage, not size).
std::optional<std::string> overLimits(std::size_t width, std::size_t height, std::size_t frames = 1)
{
    auto const size = [&] { return std::to_string(width) + " x " + std::to_string(height) + " pixels"; };
    if (width > std::size_t(maxSide) || height > std::size_t(maxSide))
        return size() + ", past " + std::to_string(maxSide) + " a side";
    if (frames > std::size_t(maxFrames))
        return "more than " + std::to_string(maxFrames) + " frames";
    if (frames > 0 && width * height > maxPixels / frames)
        return std::to_string(frames) + " frames of " + size() + ", past " + std::to_string(maxPixels) + " pixels in all";
    return std::nullopt;
}

bool fits(std::size_t width, std::size_t height, std::size_t frames = 1)
{
    return width > 0 && height > 0 && !overLimits(width, height, frames);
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

// With `maxSide`, the picture is decoded scaled down in eighths, as far as needed for it to fit
// (or to an eighth).
bool readJpeg(std::span<std::uint8_t const> bytes, JpegRead& state, int maxSide = 0)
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
    // Refused before the library sets up its buffers for the whole picture.
    if (!fits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // CMYK cannot be converted by the library; it is read as is and converted below.
    info.out_color_space = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK ? JCS_CMYK : JCS_EXT_RGBA;
    if (maxSide > 0) {
        info.scale_denom = 8;
        for (info.scale_num = 8; info.scale_num > 1; --info.scale_num) {
            jpeg_calc_output_dimensions(&info);
            if (info.output_width <= JDIMENSION(maxSide) && info.output_height <= JDIMENSION(maxSide))
                break;
        }
    }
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

// Draws one line of a frame, stored row `row` of the frame, onto the canvas.
void drawGifLine(GifPixelType const* line, int row, GifImageDesc const& desc, ColorMapObject const* colours,
    int transparent, int width, FrameRect r, std::vector<std::uint8_t>& canvas)
{
    int const y = desc.Top + row;
    if (!colours || y < r.top || y >= r.bottom)
        return;
    for (int x = r.left; x < r.right; ++x) {
        int index = line[x - desc.Left];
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

void clearRect(FrameRect r, int width, std::vector<std::uint8_t>& canvas)
{
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(canvas.begin() + (std::size_t(y) * width + r.left) * 4, std::size_t(r.right - r.left) * 4, 0);
}

GraphicsControlBlock noControl()
{
    GraphicsControlBlock control {};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    return control;
}

// What reading a GIF found: its canvas, the frames met so far, and why it was refused when its
// declared sizes are past the limits.
struct GifRead {
    int width = 0;
    int height = 0;
    int frames = 0;
    std::optional<std::string> pastLimits;
};

// Reads a GIF record by record. Each frame's declared size, and the frames so far, are checked
// against the limits before any of its pixels is read. With `decoded` each frame is drawn on the
// canvas and kept as shown; without, its pixel data is skipped undecoded. False when the GIF is
// damaged or past the limits.
bool readGif(std::span<std::uint8_t const> bytes, GifRead& read, Decoded* decoded)
{
    GifSource source { bytes };
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readGifBytes, &error));
    if (!gif)
        return false;
    read.width = gif->SWidth;
    read.height = gif->SHeight;
    if ((read.pastLimits = overLimits(read.width, read.height)))
        return false;
    std::vector<std::uint8_t> canvas;
    std::vector<std::uint8_t> beforeFrame;
    std::vector<GifPixelType> line;
    auto control = noControl();
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return false;
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return false;
            if (code == GRAPHICS_EXT_FUNC_CODE && block)
                DGifExtensionToGCB(block[0], block + 1, &control);
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return false;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            return false;
        auto const desc = gif->Image;
        // Without a canvas size the first frame gives it.
        if (read.frames == 0 && (read.width <= 0 || read.height <= 0)) {
            read.width = desc.Width;
            read.height = desc.Height;
        }
        ++read.frames;
        if (read.width <= 0 || read.height <= 0 || desc.Width < 0 || desc.Height < 0)
            return false;
        // A decode stops at the first frame past the limits; a count goes on to the end, so the
        // reason says how many frames there are (up to one more than allowed).
        read.pastLimits = overLimits(desc.Width, desc.Height);
        auto const over = overLimits(read.width, read.height, read.frames);
        if (read.pastLimits || (over && (decoded || read.frames > maxFrames))) {
            read.pastLimits = read.pastLimits ? read.pastLimits : over;
            return false;
        }

        // The pixel data of a frame that is only counted, or that has no pixels, is passed over.
        bool const drawn = decoded && desc.Width > 0 && desc.Height > 0;
        if (!drawn) {
            int codeSize = 0;
            GifByteType* block = nullptr;
            if (DGifGetCode(gif.get(), &codeSize, &block) == GIF_ERROR)
                return false;
            while (block) {
                if (DGifGetCodeNext(gif.get(), &block) == GIF_ERROR)
                    return false;
            }
            if (!decoded) {
                control = noControl();
                continue;
            }
        }

        int const width = read.width;
        canvas.resize(std::size_t(width) * read.height * 4, 0);
        auto rect = clipped(desc, width, read.height);
        if (control.DisposalMode == DISPOSE_PREVIOUS)
            beforeFrame = canvas;
        auto const* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        line.resize(std::size_t(desc.Width));
        // Interlaced frames come in four passes of rows.
        static constexpr int offsets[] = { 0, 4, 2, 1 };
        static constexpr int steps[] = { 8, 8, 4, 2 };
        int const passes = !drawn ? 0 : desc.Interlace ? 4
                                                       : 1;
        for (int pass = 0; pass < passes; ++pass) {
            int const first = desc.Interlace ? offsets[pass] : 0;
            int const step = desc.Interlace ? steps[pass] : 1;
            for (int row = first; row < desc.Height; row += step) {
                if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR)
                    return false;
                drawGifLine(line.data(), row, desc, colours, control.TransparentColor, width, rect, canvas);
            }
        }

        decoded->frames.push_back(Bitmap { width, read.height, canvas, anyTransparent(canvas) });
        decoded->delays.push_back(control.DelayTime / 100.0);

        if (control.DisposalMode == DISPOSE_BACKGROUND)
            clearRect(rect, width, canvas);
        else if (control.DisposalMode == DISPOSE_PREVIOUS)
            canvas = beforeFrame;
        control = noControl();
    }
    read.pastLimits = overLimits(read.width, read.height, read.frames);
    return read.frames > 0 && !read.pastLimits;
}

// The size of a width x height picture shrunk, proportions kept, to no more than maxSide a side.
std::pair<int, int> fittedSize(int width, int height, int maxSide)
{
    int const longer = std::max(width, height);
    if (longer <= maxSide)
        return { width, height };
    double const scale = double(maxSide) / longer;
    return { std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxSide),
        std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxSide) };
}

// Shrinks RGBA rows as they come by a whole factor: each pixel out is the mean of a factor x
// factor block (less at the right and bottom edges), taken on premultiplied values so transparent
// pixels lend no colour. Holds one row of sums and the picture out, never the picture in.
class BoxReducer {
public:
    BoxReducer(int width, int height, int factor)
        : m_width(width)
        , m_factor(factor)
        , m_out { (width + factor - 1) / factor, (height + factor - 1) / factor, {}, true }
        , m_sums(std::size_t(m_out.width) * 4)
        , m_counts(std::size_t(m_out.width))
    {
        m_out.rgba.resize(std::size_t(m_out.width) * m_out.height * 4);
    }

    void addRow(std::uint8_t const* rgba)
    {
        for (int x = 0; x < m_width; ++x) {
            auto const* p = rgba + std::size_t(x) * 4;
            auto* sum = &m_sums[std::size_t(x / m_factor) * 4];
            for (int c = 0; c < 3; ++c)
                sum[c] += std::uint64_t(p[c]) * p[3];
            sum[3] += p[3];
            ++m_counts[std::size_t(x / m_factor)];
        }
        if (++m_rows % m_factor == 0)
            flush();
    }

    Bitmap finish()
    {
        if (m_rows % m_factor != 0)
            flush();
        return std::move(m_out);
    }

private:
    void flush()
    {
        auto* out = &m_out.rgba[std::size_t(m_outRow++) * m_out.width * 4];
        for (std::size_t x = 0; x < m_counts.size(); ++x) {
            auto* sum = &m_sums[x * 4];
            auto const count = std::max<std::uint64_t>(m_counts[x], 1);
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] = static_cast<std::uint8_t>(sum[3] ? (sum[c] + sum[3] / 2) / sum[3] : 0);
            out[x * 4 + 3] = static_cast<std::uint8_t>((sum[3] + count / 2) / count);
        }
        std::fill(m_sums.begin(), m_sums.end(), 0);
        std::fill(m_counts.begin(), m_counts.end(), 0);
    }

    int m_width;
    int m_factor;
    Bitmap m_out;
    std::vector<std::uint64_t> m_sums;
    std::vector<std::uint64_t> m_counts;
    int m_rows = 0;
    int m_outRow = 0;
};

// The whole factor that brings a picture's longer side to maxSide or less.
int reductionFactor(int width, int height, int maxSide)
{
    int const longer = std::max(width, height);
    return std::max(1, (longer + maxSide - 1) / maxSide);
}

Bitmap reducedBitmap(int width, int height, std::span<std::uint8_t const> rgba, bool hasAlpha, int maxSide)
{
    BoxReducer reducer(width, height, reductionFactor(width, height, maxSide));
    for (int y = 0; y < height; ++y)
        reducer.addRow(rgba.data() + std::size_t(y) * width * 4);
    auto bitmap = reducer.finish();
    bitmap.hasAlpha = hasAlpha;
    return bitmap;
}

// PNG row by row (libpng's full interface), for pictures shrunk as they are read.

struct PngSource {
    std::span<std::uint8_t const> bytes;
    std::size_t offset = 0;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto& source = *static_cast<PngSource*>(png_get_io_ptr(png));
    if (source.bytes.size() - source.offset < length)
        png_error(png, "cut short");
    std::memcpy(out, source.bytes.data() + source.offset, length);
    source.offset += length;
}

[[noreturn]] void pngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) { }

// Everything that changes after the setjmp lives here, owned by the caller, as for JPEG.
struct PngRowRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source;
    std::vector<std::uint8_t> row;
    std::optional<BoxReducer> reducer;
    bool interlaced = false;
    bool hasAlpha = false;

    ~PngRowRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Reads the rows into a reducer to no more than maxSide a side. False for a damaged PNG, or an
// interlaced one (`interlaced` then says so), whose rows come whole only at the last pass.
bool readPngRows(PngRowRead& state, int maxSide)
{
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarning);
    if (!state.png)
        return false;
    state.info = png_create_info_struct(state.png);
    if (!state.info)
        return false;
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    auto* png = state.png;
    auto* info = state.info;
    png_set_read_fn(png, &state.source, readPngBytes);
    png_read_info(png, info);
    png_uint_32 const width = png_get_image_width(png, info);
    png_uint_32 const height = png_get_image_height(png, info);
    if (!fits(width, height))
        return false;
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        state.interlaced = true;
        return false;
    }
    // RGBA, 8 bits, sRGB: what the simplified interface gives decodePng().
    state.hasAlpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4)
        return false;
    state.row.resize(std::size_t(width) * 4);
    state.reducer.emplace(int(width), int(height), reductionFactor(int(width), int(height), maxSide));
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, state.row.data(), nullptr);
        state.reducer->addRow(state.row.data());
    }
    png_read_end(png, nullptr);
    return true;
}

std::optional<Bitmap> decodeWebpFitting(std::span<std::uint8_t const> bytes, int maxSide)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
        return std::nullopt;
    if (!fits(config.input.width, config.input.height))
        return std::nullopt;
    auto const [width, height] = fittedSize(config.input.width, config.input.height, maxSide);
    if (width != config.input.width || height != config.input.height) {
        config.options.use_scaling = 1;
        config.options.scaled_width = width;
        config.options.scaled_height = height;
    }
    config.output.colorspace = MODE_RGBA;
    std::optional<Bitmap> bitmap;
    if (WebPDecode(bytes.data(), bytes.size(), &config) == VP8_STATUS_OK && config.output.width == width
        && config.output.height == height) {
        auto const& out = config.output.u.RGBA;
        // NOTE: the app wraps decoded WebP pixels in a bitmap that declares no alpha, so its WebP
        // pictures count as opaque even when the file has transparency. The alpha bytes are kept as
        // decoded.
        bitmap = Bitmap { width, height, {}, false };
        bitmap->rgba.resize(std::size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            std::memcpy(&bitmap->rgba[std::size_t(y) * width * 4], out.rgba + std::size_t(y) * out.stride, std::size_t(width) * 4);
    }
    WebPFreeDecBuffer(&config.output);
    return bitmap;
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

// What the headers of a still picture declare, whatever its size and whether or not its data
// follows in full.
std::optional<Header> declaredPng(std::span<std::uint8_t const> bytes)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    Header header { Format::Png, static_cast<int>(image.width), static_cast<int>(image.height),
        (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 };
    png_image_free(&image);
    return header;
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
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<Header> declaredJpeg(std::span<std::uint8_t const> bytes)
{
    auto state = std::make_unique<JpegHeaderRead>();
    Header header;
    if (!readJpegHeaderInto(bytes, *state, header))
        return std::nullopt;
    return header;
}

std::optional<Header> declaredWebp(std::span<std::uint8_t const> bytes)
{
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height))
        return std::nullopt;
    // Opaque as decodeWebp() reports it.
    return Header { Format::Webp, width, height, false };
}

std::optional<Header> declared(std::span<std::uint8_t const> bytes)
{
    switch (sniff(bytes)) {
    case Format::Png:
        return declaredPng(bytes);
    case Format::Jpeg:
        return declaredJpeg(bytes);
    case Format::Webp:
        return declaredWebp(bytes);
    case Format::Gif:
    case Format::Unknown:
        break;
    }
    return std::nullopt;
}

// Whether the bytes hold the whole of a still picture, as far as its format tells without decoding:
// a PNG ends with its end chunk, a JPEG with its end marker, a WebP holds its whole container.
bool looksComplete(std::span<std::uint8_t const> bytes, Format format)
{
    // The end chunk: length 0, "IEND", its CRC.
    static constexpr std::uint8_t pngEnd[] = { 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82 };
    static constexpr std::uint8_t jpegEnd[] = { 0xff, 0xd9 };
    switch (format) {
    case Format::Png:
        return endsWith(bytes, pngEnd);
    case Format::Jpeg:
        return endsWith(bytes, jpegEnd);
    case Format::Webp: {
        // The container's size (after its first 8 bytes) is a little-endian 32-bit number.
        if (bytes.size() < 12)
            return false;
        std::size_t const container = std::size_t(bytes[4]) | std::size_t(bytes[5]) << 8 | std::size_t(bytes[6]) << 16
            | std::size_t(bytes[7]) << 24;
        return container + 8 <= bytes.size();
    }
    case Format::Gif:
    case Format::Unknown:
        break;
    }
    return false;
}

} // namespace

std::optional<Header> readHeader(std::span<std::uint8_t const> bytes)
{
    if (!looksComplete(bytes, sniff(bytes)))
        return std::nullopt;
    auto header = declared(bytes);
    if (!header || !fits(header->width, header->height))
        return std::nullopt;
    return header;
}

std::optional<std::string> pastLimits(std::span<std::uint8_t const> bytes)
{
    if (sniff(bytes) == Format::Gif) {
        GifRead read;
        readGif(bytes, read, nullptr);
        return read.pastLimits;
    }
    auto header = declared(bytes);
    if (!header)
        return std::nullopt;
    return overLimits(header->width, header->height);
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
    // A first pass reads only the headers: an animation past the limits is refused before any
    // frame is decoded.
    GifRead counted;
    if (!readGif(bytes, counted, nullptr))
        return std::nullopt;
    GifRead read;
    Decoded decoded;
    try {
        if (!readGif(bytes, read, &decoded))
            return std::nullopt;
    } catch (std::bad_alloc const&) {
        return std::nullopt;
    }
    return decoded;
}

std::optional<Bitmap> decodeWebp(std::span<std::uint8_t const> bytes)
{
    // Within the limits a picture is never larger than maxSide a side, so nothing is scaled.
    return decodeWebpFitting(bytes, maxSide);
}

std::optional<Bitmap> decodeFitting(std::span<std::uint8_t const> bytes, int maxSide)
{
    if (maxSide <= 0)
        return std::nullopt;
    try {
        switch (sniff(bytes)) {
        case Format::Png: {
            auto state = std::make_unique<PngRowRead>();
            state->source.bytes = bytes;
            if (readPngRows(*state, maxSide)) {
                auto bitmap = state->reducer->finish();
                bitmap.hasAlpha = state->hasAlpha;
                return bitmap;
            }
            if (!state->interlaced)
                return std::nullopt;
            break;
        }
        case Format::Jpeg: {
            auto state = std::make_unique<JpegRead>();
            if (!readJpeg(bytes, *state, maxSide))
                return std::nullopt;
            auto& bitmap = state->bitmap;
            bitmap.hasAlpha = false;
            if (bitmap.width <= maxSide && bitmap.height <= maxSide)
                return std::move(bitmap);
            return reduced(bitmap.width, bitmap.height, bitmap.rgba, false, maxSide);
        }
        case Format::Webp:
            return decodeWebpFitting(bytes, maxSide);
        case Format::Gif:
        case Format::Unknown:
            break;
        }
        // Decoded whole, then shrunk.
        auto whole = decode(bytes);
        if (!whole)
            return std::nullopt;
        auto& first = whole->frames.front();
        if (first.width <= maxSide && first.height <= maxSide)
            return std::move(first);
        return reduced(first.width, first.height, first.rgba, first.hasAlpha, maxSide);
    } catch (std::bad_alloc const&) {
        return std::nullopt;
    }
}

std::pair<int, int> reducedSize(int width, int height, int maxSide)
{
    if (width <= 0 || height <= 0 || maxSide <= 0)
        return { 0, 0 };
    int const factor = reductionFactor(width, height, maxSide);
    return { (width + factor - 1) / factor, (height + factor - 1) / factor };
}

Bitmap reduced(int width, int height, std::span<std::uint8_t const> rgba, bool hasAlpha, int maxSide)
{
    if (width <= 0 || height <= 0 || maxSide <= 0 || rgba.size() != std::size_t(width) * height * 4)
        return {};
    if (width <= maxSide && height <= maxSide)
        return Bitmap { width, height, { rgba.begin(), rgba.end() }, hasAlpha };
    return reducedBitmap(width, height, rgba, hasAlpha, maxSide);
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
