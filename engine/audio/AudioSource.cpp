/*
 * Connects a scene object to the voices AudioSystem plays for it. Play keeps the id of the main
 * voice in voice_, and pausing, seeking and the queries work on that id; one-shots are tied to the
 * source only as their owner. Once the system drops a finished voice, the kept id matches nothing,
 * so isPlaying() is false and time() is 0. Disabling the source ends its main voice and its
 * one-shots.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

void AudioSource::Reflect(Fields<AudioSource>& f) {
    f("clip", &AudioSource::clip)("volume", &AudioSource::volume)("pitch", &AudioSource::pitch)(
        "loop", &AudioSource::loop)("playOnAwake", &AudioSource::playOnAwake)("mute", &AudioSource::mute)(
        "spatialBlend", &AudioSource::spatialBlend)("minDistance", &AudioSource::minDistance)(
        "maxDistance", &AudioSource::maxDistance)("group", &AudioSource::group)("ignoreListenerPause",
                                                                                &AudioSource::ignoreListenerPause);
}

AudioSystem* AudioSource::System() const {
    World* world = World::Current();
    return world ? &world->GetSystem<AudioSystem>() : nullptr;
}

void AudioSource::Play() {
    AudioSystem* audio = System();
    if (!audio) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("cannot play a disabled audio source on '" + (gameObject() ? gameObject()->name() : "") + "'");
        return;
    }
    // Only the main voice is replaced; one-shots still sounding go on. With no clip set, Start
    // returns 0, so Play then just stops the old voice.
    audio->Stop(voice_);
    voice_ = audio->Start(clip, this, 1.0f, loop, false);
}

void AudioSource::Stop() {
    // Goes by owner instead of voice_, because the ids of one-shots are not kept.
    if (AudioSystem* audio = System()) audio->StopAllOf(this);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (AudioSystem* audio = System()) audio->Pause(voice_);
}

void AudioSource::UnPause() {
    if (AudioSystem* audio = System()) audio->Resume(voice_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    AudioSystem* audio = System();
    if (!audio || !oneShot || !isActiveAndEnabled()) return;
    // The returned id is dropped on purpose: Pause, SetTime and isPlaying() keep referring to the
    // main clip.
    audio->Start(std::move(oneShot), this, volumeScale, false, true);
}

bool AudioSource::isPlaying() const {
    World* world = World::Current();
    const AudioSystem* audio = world ? world->FindSystem<AudioSystem>() : nullptr;
    return audio && audio->IsPlaying(voice_);
}

float AudioSource::time() const {
    World* world = World::Current();
    const AudioSystem* audio = world ? world->FindSystem<AudioSystem>() : nullptr;
    return audio ? audio->Position(voice_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioSystem* audio = System()) audio->Seek(voice_, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    World* world = World::Current();
    if (auto* audio = world ? world->FindSystem<AudioSystem>() : nullptr) audio->StopAllOf(this);
    voice_ = 0;
}

void AudioSource::OnDestroy() {
    // Harmless if OnDisable already ran: no voice of this source is left to stop.
    OnDisable();
}

}  // namespace engine
