#include "platform/ui/SoundPlayer.h"

#include <filesystem>
#include <map>

namespace ui {

namespace {

struct Sounds {
    std::map<SoundPlayer::SoundId, std::string> names;
    std::vector<std::string> played;
    SoundPlayer::SoundId next = 1;
};

Sounds& sounds()
{
    static Sounds state;
    return state;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The path of a file URL (escapes decoded), or the text itself when it is a path.
std::string pathOf(std::string const& text)
{
    static std::string const scheme = "file://";
    if (text.compare(0, scheme.size(), scheme) != 0)
        return text;
    std::string path;
    for (std::size_t i = scheme.size(); i < text.size(); ++i) {
        int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (text[i] == '%' && high >= 0 && low >= 0) {
            path.push_back(static_cast<char>(high * 16 + low));
            i += 2;
            continue;
        }
        path.push_back(text[i]);
    }
    return path;
}

} // namespace

SoundPlayer::SoundId SoundPlayer::create(std::string const& fileUrlOrPath)
{
    std::filesystem::path path = pathOf(fileUrlOrPath);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return 0;
    auto& state = sounds();
    SoundId id = state.next++;
    state.names[id] = path.filename().string();
    return id;
}

void SoundPlayer::play(SoundId id)
{
    auto& state = sounds();
    if (auto it = state.names.find(id); it != state.names.end())
        state.played.push_back(it->second);
}

void SoundPlayer::dispose(SoundId id)
{
    sounds().names.erase(id);
}

std::vector<std::string> const& SoundPlayer::played()
{
    return sounds().played;
}

void SoundPlayer::resetForTesting()
{
    sounds() = {};
}

} // namespace ui
