#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ui {

// A colour: RGBA in 0..1, or a grey level with alpha. Grey-scale colours report 2 components and
// RGB colours 4, which some drawing code checks. Colours are plain values.
struct Color {
    double red = 0, green = 0, blue = 0, alpha = 0;
    int componentCount = 4;

    static Color rgba(double r, double g, double b, double a = 1) { return { r, g, b, a, 4 }; }
    static Color white(double level, double a = 1) { return { level, level, level, a, 2 }; }
    // 0xRRGGBB.
    static Color hex(std::uint32_t rgb, double a = 1)
    {
        return rgba(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a);
    }
    static Color clear() { return white(0, 0); }
    static Color whiteColor() { return white(1); }
    static Color black() { return white(0); }
    static Color gray() { return white(0.5); }
    static Color lightGray() { return white(2.0 / 3.0); }
    static Color darkGray() { return white(1.0 / 3.0); }
    static Color redColor() { return rgba(1, 0, 0); }
    static Color greenColor() { return rgba(0, 1, 0); }
    static Color blueColor() { return rgba(0, 0, 1); }
    static Color orange() { return rgba(1, 0.5, 0); }

    std::uint32_t rgbHex() const
    {
        auto c = [](double v) { return static_cast<std::uint32_t>(v * 255.0 + 0.5) & 0xff; };
        return (c(red) << 16) | (c(green) << 8) | c(blue);
    }
    Color withAlpha(double a) const { return { red, green, blue, a, componentCount }; }

    friend bool operator==(Color const&, Color const&) = default;
};

} // namespace ui
