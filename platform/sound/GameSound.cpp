/*
 * Plays short effects on a rotating set of audio sources, and looped music on a child source of
 * its own. Awake claims the static instance and sets the size of the rotation, so Play and
 * PlayMusic do nothing before it has run or after OnDestroy has cleared it. Both get their clip
 * through LoadClip, which turns a failed load into a null pointer and a single warning. LoadMusic
 * needs no player, as it only loads.
 */
#include "platform/sound/GameSound.h"

#include <exception>
#include <mutex>
#include <set>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace cargame {

namespace {

constexpr const char* kSoundsFolder = "Sounds/";

// A clip that is missing or broken is reported once, not on every play of it.
void WarnOnce(const std::string& path, const std::string& why) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard lock(mutex);
    // The set is keyed by path alone, so a clip first reported missing is not reported again if it
    // later fails for another reason.
    if (!warned.insert(path).second) return;
    engine::Log::Warning("sound clip '" + path + "' " + why);
}

// A null result and a thrown std::exception both end as null here, so callers need one check and a
// bad clip costs a sound, not the frame.
std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path) {
    try {
        auto clip = engine::Resources::Load<engine::AudioClip>(path);
        if (!clip) WarnOnce(path, "is missing");
        return clip;
    } catch (const std::exception& e) {
        WarnOnce(path, std::string("cannot be read: ") + e.what());
        return nullptr;
    }
}

}  // namespace

GameSound* GameSound::instance = nullptr;
int GameSound::totalAudios = 0;
int GameSound::curAudioId = 0;

void GameSound::Reflect(engine::Fields<GameSound>& f) { f("audioSource", &GameSound::audioSource); }

ENGINE_REGISTER_COMPONENT(GameSound);

void GameSound::Play(SoundType type) {
    if (!instance || totalAudios <= 0) return;
    auto clip = LoadClip(kSoundsFolder + std::string(engine::EnumToName(type)));
    if (!clip) return;
    // The index is a public static that other code can set, so it is brought back into range
    // before it is used.
    if (curAudioId < 0 || curAudioId >= totalAudios) curAudioId = 0;
    engine::AudioSource* source = instance->audioSource[static_cast<size_t>(curAudioId)].get();
    // With three sources the index runs 0, 1, 2, 0. It moves on before the null check, so an empty
    // entry loses one sound instead of blocking the rotation.
    curAudioId = (curAudioId + 1) % totalAudios;
    if (!source) return;
    source->clip = std::move(clip);
    source->Play();
}

std::shared_ptr<engine::AudioClip> GameSound::LoadMusic(const std::string& path) { return LoadClip(kSoundsFolder + path); }

void GameSound::PlayMusic(const std::string& path) {
    if (!instance) return;
    auto clip = LoadMusic(path);
    if (!clip) return;
    engine::AudioSource* source = instance->music_.get();
    if (!source) {
        // A child of its own, so the rotation of effect sources never takes it.
        engine::GameObject* go = engine::GameObject::Create("Music");
        go->transform().SetParent(&instance->transform(), false);
        source = go->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        source->group = engine::AudioGroup::Music;
        source->ignoreListenerPause = true;
        instance->music_ = source;
    }
    // Clips are compared by pointer, not by path; the same clip on a stopped source starts again.
    if (source->clip == clip && source->isPlaying()) return;
    source->clip = std::move(clip);
    source->Play();
}

void GameSound::Awake() {
    // Every scene may carry a player; the first one lives on and later ones leave with their scene.
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    // Sources assigned through the reflected field take precedence; the object's own components
    // are collected just when that list is empty.
    if (audioSource.empty()) {
        std::vector<engine::AudioSource*> found;
        gameObject()->GetComponents(found);
        audioSource.assign(found.begin(), found.end());
    }
    totalAudios = static_cast<int>(audioSource.size());
    curAudioId = 0;
    gameObject()->DontDestroyOnLoad();
}

void GameSound::OnDestroy() {
    // A duplicate turned away by Awake is destroyed too, and must not clear the statics of the
    // player still in use.
    if (instance != this) return;
    instance = nullptr;
    totalAudios = 0;
    curAudioId = 0;
}

}  // namespace cargame
