/*
 * Gives game code static access to the volumes and the pause state of the current world's
 * AudioSystem, and tells that system which listener to hear from. Nothing is stored here: without
 * a world the setters do nothing and the getters return defaults. Enabling a listener replaces the
 * one set before.
 */
#include "engine/audio/AudioListener.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener);

void AudioListener::Reflect(Fields<AudioListener>&) {}

float AudioListener::volume() {
    World* world = World::Current();
    return world ? world->GetSystem<AudioSystem>().masterVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (World* world = World::Current()) world->GetSystem<AudioSystem>().SetMasterVolume(volume);
}

float AudioListener::groupVolume(AudioGroup group) {
    World* world = World::Current();
    return world ? world->GetSystem<AudioSystem>().groupVolume(group) : 1.0f;
}

void AudioListener::SetGroupVolume(AudioGroup group, float volume) {
    if (World* world = World::Current()) world->GetSystem<AudioSystem>().SetGroupVolume(group, volume);
}

bool AudioListener::pause() {
    World* world = World::Current();
    return world && world->GetSystem<AudioSystem>().paused();
}

void AudioListener::SetPause(bool paused) {
    if (World* world = World::Current()) world->GetSystem<AudioSystem>().SetPaused(paused);
}

void AudioListener::OnEnable() {
    if (World* world = World::Current()) world->GetSystem<AudioSystem>().SetListener(this);
}

void AudioListener::OnDisable() {
    if (World* world = World::Current()) {
        // RemoveListener compares pointers, so disabling an old listener after a new one was
        // enabled leaves the new one in place.
        if (auto* audio = world->FindSystem<AudioSystem>()) audio->RemoveListener(this);
    }
}

}  // namespace engine
