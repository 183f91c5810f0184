#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {

// The mixer group a source plays in; each group has a volume of its own (the player's music and effects
// settings), under the master volume.
#define ENGINE_AUDIO_GROUPS(X) X(Effects) X(Music)
enum class AudioGroup { ENGINE_AUDIO_GROUPS(ENGINE_ENUMERATOR) };

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::AudioGroup, ENGINE_AUDIO_GROUPS);

namespace engine {

template <class T>
class Fields;
class AudioClip;
class AudioSystem;

// Plays clips from a point in the scene. Volume, pitch, mute and position are followed while a clip plays;
// `loop` is read when it starts.
class AudioSource : public Behaviour {
public:
    static void Reflect(Fields<AudioSource>& f);

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    // 0: heard the same everywhere (interface, music); 1: fully positional.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    AudioGroup group = AudioGroup::Effects;
    // Keeps playing while the listener is paused (AudioListener::SetPause): music under a pause menu.
    bool ignoreListenerPause = false;

    // Starts `clip` from the beginning (restarting it if it plays).
    void Play();
    // Stops the clip and this source's one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever plays, at volume * volumeScale; does not change isPlaying().
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    // True from Play until Stop, or until a non-looping clip has run its length at its pitch; false while paused.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem* System() const;

    VoiceId voice_ = 0;
};

}  // namespace engine
