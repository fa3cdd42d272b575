/*
 * Keeps every sound in one process-wide table: create checks the file and maps a new id to its
 * file name, play appends that name to the played list, and dispose removes the id.
 */
#include "platform/ui/SoundPlayer.h"

#include "platform/base/PercentEncoding.h"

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

// The path of a file URL (escapes decoded), or the text itself when it is a path.
std::string pathOf(std::string const& text)
{
    static std::string const scheme = "file://";
    if (text.compare(0, scheme.size(), scheme) != 0)
        return text;
    std::string path = text.substr(scheme.size());
    // Undecodable escapes keep the undecoded path.
    return base::percentDecode(path).value_or(path);
}

} // namespace

SoundPlayer::SoundId SoundPlayer::create(std::string const& fileUrlOrPath)
{
    std::filesystem::path path = pathOf(fileUrlOrPath);
    // The error_code form turns an unreadable path into a 0 id instead of throwing.
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return 0;
    auto& state = sounds();
    // Ids count up from 1 and are not reused until resetForTesting, leaving 0 for failure.
    SoundId id = state.next++;
    state.names[id] = path.filename().string();
    return id;
}

void SoundPlayer::play(SoundId id)
{
    auto& state = sounds();
    // An unknown or disposed id records nothing.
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
