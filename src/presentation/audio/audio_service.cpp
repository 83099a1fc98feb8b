/*
 * Plays clips on pooled sources and silences or restores mixer groups, driven by one table of
 * channels. Init records each group's volume and mutes it, OnStart mutes again, and the
 * progress-loaded event then applies the saved choices. The Play overloads narrow down from a
 * shell to its clip and settings, and end in the one that spawns a source. Volumes recorded in
 * Init are what unmuting returns to, so Init must come before any unmute.
 */
#include "presentation/audio/audio_service.h"

#include "core/pools/object_pool_extensions.h"
#include "core/settings/settings_linker.h"
#include "presentation/audio/audio_listener_updater.h"
#include "state/model/events/progress_events.h"
#include "state/statistics/game_statistic_service.h"

namespace Source {

namespace {

// In decibels, so this is silence, where 0 would leave the level unchanged.
constexpr float MutedVolume = -1000;

// Ties a group to its mixer parameter, its output and its saved flag. The member pointers let the
// same loop read a different field for each group.
struct Channel {
    AudioGroup Group;
    const char* Parameter;
    AudioMixerGroup AudioSettings::* Output;
    // The saved choice that it follows, and whether that choice is its own to write.
    bool GeneralStatistic::* SavedMute;
    bool OwnsSavedMute;
};

// Three groups share SfxMute, but only Sfx may write it. Otherwise muting Ambient with save on
// would also silence Sfx and Merge after the next load.
constexpr Channel Channels[] = {{AudioGroup::Sfx, AudioService::EXP_PARAM_SFX_VOL,
                                 &AudioSettings::GroupFX, &GeneralStatistic::SfxMute, true},
                                {AudioGroup::UI, AudioService::EXP_PARAM_GUI_VOL,
                                 &AudioSettings::GroupUI, &GeneralStatistic::UiMute, true},
                                {AudioGroup::Music, AudioService::EXP_PARAM_MUSIC_VOL,
                                 &AudioSettings::GroupMusic, &GeneralStatistic::MusicMute, true},
                                {AudioGroup::Ambient, AudioService::EXP_PARAM_AMBIENT_VOL,
                                 &AudioSettings::GroupAmbient, &GeneralStatistic::SfxMute, false},
                                {AudioGroup::Merge, AudioService::EXP_PARAM_MERGE_VOL,
                                 &AudioSettings::GroupMerge, &GeneralStatistic::SfxMute, false}};

// Null for a group outside the table, such as Undefined; callers must check.
const Channel* ChannelOf(AudioGroup group) {
    const Channel* channel = std::ranges::find(Channels, group, &Channel::Group);
    return channel == std::end(Channels) ? nullptr : channel;
}

GeneralStatistic& SoundChoices() {
    return *Get::Service<Data::GameStatisticService>()->GetGeneralStatistic();
}

std::string PlaceText(Vec3 at) { return Format("({0}, {1}, {2})", at.x, at.y, at.z); }

} // namespace

// Nothing sounds while the game loads. The scene around the inn starts its music and birds before
// the services start, so the groups are silent from here on, and not only from `OnStart`.
void AudioService::Init() {
    for (const Channel& channel : Channels) {
        // Must be read before the mute below. In the other order MutedVolume would be stored as
        // the initial volume, and unmuting would stay silent.
        _initialVolumes.Set(channel.Group, GetVolume(channel.Group));
        ToggleMute(channel.Group, /*mute=*/true, /*save=*/false);
    }
    Subscribe<EventProgressLoaded>(&AudioService::ApplySavedMutes);
}

void AudioService::OnStart() {
    // Does not record volumes again, since the groups are already muted by now.
    for (const Channel& channel : Channels)
        ToggleMute(channel.Group, /*mute=*/true, /*save=*/false);
}

AudioMixer& AudioService::Mixer() { return *Get::Settings().Audio->Mixer; }

float AudioService::GetVolume(AudioGroup group) const {
    const Channel* channel = ChannelOf(group);
    return channel ? Mixer().Volume(channel->Parameter) : 0;
}

void AudioService::SetVolume(AudioGroup group, float volume) {
    if (const Channel* channel = ChannelOf(group)) Mixer().SetVolume(channel->Parameter, volume);
}

void AudioService::ToggleMute(AudioGroup group, bool mute, bool save) {
    const Channel* channel = ChannelOf(group);
    if (!channel) return;
    _mutes.Set(group, mute);
    // Unmuting needs the volume stored by Init. A group at -5 goes to -1000 when muted and back to
    // -5 after, whatever SetVolume did in between.
    SetVolume(group, mute ? MutedVolume : _initialVolumes.At(group));
    if (save && channel->OwnsSavedMute) SoundChoices().*channel->SavedMute = mute;
}

Handle<AudioSourceShell> AudioService::Play(const Shared<AudioClipShell>& shell) {
    // A missing shell is passed on as well, so that the other overload logs it.
    if (!shell || shell->Clip) return Play(shell, {});
    Log::Error("No clip set for audio clip shell " + shell->AssetName() + "!");
    return nullptr;
}

Handle<AudioSourceShell> AudioService::Play(const Shared<AudioClipShell>& shell, Vec3 position) {
    if (shell && shell->Clip) {
        return Play(shell->Clip, position, shell->Group, shell->IsLooping, shell->VolumeMult,
                    shell->Spacial3d);
    }
    Log::Error(shell
                   ? Format("No clip set for audio clip shell {0}! Position: {1}",
                            shell->AssetName(), PlaceText(position))
                   : Format("No shell set, could not play audio at pos {0}.", PlaceText(position)));
    return nullptr;
}

Handle<AudioSourceShell> AudioService::Play(const AudioClip& clip, Vec3 position, AudioGroup group,
                                            bool loop, float volume, bool audio3D,
                                            bool projectForCamera) {
    // Done before the spawn, so the source starts at the projected place. The shell overloads
    // leave this on by default.
    if (projectForCamera) position = AudioCameraProjectionUtil::GetProjectedPos(position);
    const AudioSettings& settings = *Get::Settings().Audio;
    const Handle<AudioSourceShell> shell = ObjectPoolExtensions::Spawn(
        settings.SourcePrefab->GetComponent<AudioSourceShell>(), position);
    // Loop has to be set before Play, which reads it to decide whether the source returns to the
    // pool by itself. Volume and blend are set on every spawn because a pooled source may still
    // carry those of its last use.
    shell->Source->Loop = loop;
    shell->Source->Volume = volume;
    shell->Source->SpatialBlend = audio3D ? 1 : 0;
    const Channel* channel = ChannelOf(group);
    // A group without a channel plays with an empty mixer group, so no channel's mute reaches it.
    shell->Play(clip, channel ? settings.*channel->Output : AudioMixerGroup{});
    return shell;
}

void AudioService::ApplySavedMutes() {
    // With SfxMute saved as true and the others false, Sfx, Ambient and Merge stay silent while UI
    // and Music return to their initial volumes. Saving here writes back the value just read.
    for (const Channel& channel : Channels)
        ToggleMute(channel.Group, SoundChoices().*channel.SavedMute, /*save=*/true);
}

} // namespace Source
