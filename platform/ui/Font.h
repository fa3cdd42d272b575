#pragma once

#include <optional>
#include <string>

namespace ui {

// A face at a size. Metrics come from TextMetrics, so they are the same on every machine:
// line height 1.2 x size, ascender 0.8 x size, descender -0.2 x size.
class Font {
public:
    static Font systemFont(double size) { return Font("Helvetica", size, false); }
    static Font boldSystemFont(double size) { return Font("Helvetica-Bold", size, true); }
    // A face the phone has, or none for an unknown name.
    static std::optional<Font> named(std::string const& name, double size);

    std::string const& name() const { return m_name; }
    double pointSize() const { return m_size; }
    bool isBold() const { return m_bold; }
    double lineHeight() const;
    double ascender() const;
    double descender() const;
    Font withSize(double size) const { return Font(m_name, size, m_bold); }

    friend bool operator==(Font const&, Font const&) = default;

private:
    Font(std::string name, double size, bool bold)
        : m_name(std::move(name))
        , m_size(size)
        , m_bold(bold)
    {
    }

    std::string m_name;
    double m_size;
    bool m_bold;
};

} // namespace ui
