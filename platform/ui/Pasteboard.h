#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ui {

// The system pasteboard: the text last copied, kept for every app. Every copy is recorded for
// tests. Main thread only.
class Pasteboard {
public:
    static Pasteboard& general();
    void resetForTesting();

    std::optional<std::string> const& string() const { return m_string; }
    void setString(std::string text);
    std::vector<std::string> const& copies() const { return m_copies; }

private:
    std::optional<std::string> m_string;
    std::vector<std::string> m_copies;
};

} // namespace ui
