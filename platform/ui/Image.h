#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ui {

struct DrawOp;

// How a picture's stored pixels are to be turned to stand upright: as they are, half a turn, or a
// quarter turn either way.
enum class ImageOrientation { Up,
    Down,
    Left,
    Right };

// One pixel as stored: 8 bits per channel, straight (not premultiplied) alpha.
struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Pixel, Pixel) = default;
};

// A picture. Its pixels are RGBA, 8 bits per channel, straight (not premultiplied) alpha, rows from
// top to bottom with no padding; its size in points is the pixel size divided by its scale.
// An animated image (a GIF, or one made from frames) also holds its frames, each an image of the same
// size, with the time each stays on screen; its own pixels are those of the first frame.
// A still picture read from bytes keeps them and decodes its pixels the first time they are needed
// (pixels(), pixelAt(), resized(), cropped()); encoding it decodes them only for the while.
// Images never change once made, so they may be made on any thread and shared between threads.
class Image : public base::Object {
    BASE_CLASS(Image)
public:
    using Pixels = std::vector<std::uint8_t>;

    Image(int pixelWidth, int pixelHeight, std::shared_ptr<Pixels const> pixels, double scale, bool hasAlpha);

    // Null when the buffer does not hold width x height x 4 bytes or a side is not positive.
    static std::shared_ptr<Image> create(int pixelWidth, int pixelHeight, Pixels rgba, double scale = 1,
        bool hasAlpha = true);
    // PNG, JPEG, GIF (every frame) or WebP, told apart by their first bytes. Null for anything that
    // is no picture or is cut short; never throws. Only the header of a complete-looking PNG, JPEG
    // or WebP is read here: should its data turn out damaged, its pixels are transparent black.
    static std::shared_ptr<Image> decode(std::span<std::uint8_t const> bytes, double scale = 1);
    // Decodes a file; its scale comes from an "@2x" or "@3x" before the extension (1 otherwise).
    static std::shared_ptr<Image> contentsOfFile(std::filesystem::path const& path);
    // An image of one colour; the default is one point square.
    static std::shared_ptr<Image> withColor(Color const& color, Size size = { 1, 1 }, double scale = 1);
    // Null without frames; each frame stays for duration / count.
    static std::shared_ptr<Image> animated(std::vector<std::shared_ptr<Image>> frames, double duration);

    // A resource image by name, as the bundle holds it: on a screen of scale s the "name@sx" variants
    // are tried from s down to 2, then the plain name; ".png" is assumed when the name has no
    // extension. Found images are kept, so a name decodes once.
    static std::shared_ptr<Image> named(std::string const& name);

    // Where named images come from: the path of a resource file, or nothing when the bundle has none
    // of that name, and the main screen's scale. A part left empty is the default: the main
    // bundle, and the scale of the device profile's screen.
    struct ResourceSource {
        std::function<std::optional<std::filesystem::path>(std::string const& fileName)> pathForResource;
        std::function<double()> screenScale;
    };
    static void setResourceSource(ResourceSource source);
    // The main screen's scale as the resource source reports it.
    static double mainScreenScale();
    // Forgets the kept named images and goes back to the default resource source.
    static void resetForTesting();

    // What the picture is called where it came from: the name named() found it by, the file name
    // contentsOfFile() read, or what withResourceName() gave; "" otherwise. Copies keep it.
    std::string const& resourceName() const { return m_resourceName; }
    // The same picture called `name` (for pictures decoded from a download, say).
    std::shared_ptr<Image> withResourceName(std::string name) const;

    Size size() const { return { m_pixelWidth / m_scale, m_pixelHeight / m_scale }; }
    // How a viewer is to turn the picture; pixels and size stay as stored. Decoded and drawn
    // pictures are upright.
    ImageOrientation orientation() const { return m_orientation; }
    // The same pixels, to be turned another way.
    std::shared_ptr<Image> withOrientation(ImageOrientation orientation) const;
    double scale() const { return m_scale; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    Pixels const& pixels() const;
    // (0, 0) is the top-left pixel; outside the image a transparent black pixel.
    Pixel pixelAt(int x, int y) const;
    // False for formats and contexts without transparency (JPEG, opaque contexts, WebP as the app
    // makes it); the alpha bytes are then 255 or to be ignored.
    bool hasAlpha() const { return m_hasAlpha; }

    // Empty for a still image.
    std::vector<std::shared_ptr<Image>> const& frames() const { return m_frames; }
    // Seconds each frame stays, as the file gives it (0 when it gives none).
    std::vector<double> const& frameDelays() const { return m_frameDelays; }
    double duration() const { return m_duration; }

    // The same picture with its stretchable middle marked. The left and top caps are kept as given;
    // the right and bottom caps are what remains around a one-pixel middle.
    std::shared_ptr<Image> stretchable(int leftCapWidth, int topCapHeight) const;
    std::shared_ptr<Image> resizable(EdgeInsets capInsets) const;
    EdgeInsets capInsets() const { return m_capInsets; }
    int leftCapWidth() const { return m_leftCapWidth; }
    int topCapHeight() const { return m_topCapHeight; }

    // A still copy drawn at another size (bilinear); pixel size = size x scale, rounded.
    std::shared_ptr<Image> resized(Size size, double scale = 1) const;
    // A still copy of the part inside rect (in points), clipped to the image; null when nothing is left.
    std::shared_ptr<Image> cropped(Rect const& rect) const;

    // Empty on failure. Animated images encode their first frame. JPEG has no transparency: transparent
    // parts come out black. Quality runs from 0 to 1.
    std::vector<std::uint8_t> pngData() const;
    // The PNG encoding of the picture at no more than maxSide pixels a side: pngData() when it is no
    // larger, else shrunk with its proportions kept. A still picture read from bytes whose pixels
    // were never asked for is decoded straight to the smaller size where its format allows
    // (codecs::decodeFitting), never whole.
    std::vector<std::uint8_t> pngData(int maxSide) const;
    std::vector<std::uint8_t> jpegData(double quality) const;

    // What was drawn into the image context this picture was taken from, in order; null for a
    // picture made otherwise. Image contexts leave their pixels blank, so this is what it shows.
    std::shared_ptr<std::vector<DrawOp> const> const& drawing() const { return m_drawing; }

private:
    friend class ImageContext;
    struct Encoded;

    std::shared_ptr<Image> copy() const;
    static std::shared_ptr<Image> fromBytes(std::vector<std::uint8_t>&& bytes, double scale);
    // The pixels; when still encoded, decoded and kept (`keep`) or decoded for the caller alone.
    std::shared_ptr<Pixels const> pixelBuffer(bool keep) const;

    int m_pixelWidth;
    int m_pixelHeight;
    std::shared_ptr<Pixels const> m_pixels; // null while m_encoded holds them
    std::shared_ptr<Encoded> m_encoded; // shared by copies, so the pixels decode once for all
    double m_scale;
    bool m_hasAlpha;
    ImageOrientation m_orientation = ImageOrientation::Up;
    std::shared_ptr<std::vector<DrawOp> const> m_drawing;
    std::vector<std::shared_ptr<Image>> m_frames;
    std::vector<double> m_frameDelays;
    double m_duration = 0;
    EdgeInsets m_capInsets;
    int m_leftCapWidth = 0;
    int m_topCapHeight = 0;
    std::string m_resourceName;
};

} // namespace ui
