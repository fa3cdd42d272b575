/*
 * Plays the shake screen's sounds by resource name and type. play looks the file up in the main
 * bundle and makes a sound id for that path the first time. It keeps the id in a process-wide map,
 * so each later play reuses it. resetForTesting empties the map.
 */
#include "app/envelopes/shake/QNShakeSounds.h"

#include "platform/base/Bundle.h"
#include "platform/ui/SoundPlayer.h"

#include <map>
#include <string>

namespace app {

namespace {

// The sound ids made so far, by file.
std::map<std::string, ui::SoundPlayer::SoundId>& soundIds()
{
    static std::map<std::string, ui::SoundPlayer::SoundId> ids;
    return ids;
}

} // namespace

void QNShakeSounds::playShake()
{
    play("shake_sound", "wav");
}

void QNShakeSounds::playResult(bool won)
{
    play(won ? "shake_get" : "shake_fail", "caf");
}

void QNShakeSounds::resetForTesting()
{
    soundIds().clear();
}

void QNShakeSounds::play(char const* name, char const* type)
{
    auto path = base::Bundle::main()->pathForResource(name, type);
    // A resource missing from the bundle plays nothing and adds no map entry.
    if (!path)
        return;
    auto& ids = soundIds();
    auto found = ids.find(*path);
    if (found == ids.end())
        found = ids.emplace(*path, ui::SoundPlayer::create(*path)).first;
    ui::SoundPlayer::play(found->second);
}

} // namespace app
