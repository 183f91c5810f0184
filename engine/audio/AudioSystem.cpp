/*
 * Keeps the list of playing voices and works out by the world's unscaled clock where each one is,
 * so positions and endings do not depend on the back end. A voice's position is basePosition plus
 * the time since anchorTime multiplied by the pitch last sent, and whatever bends that line must
 * first store the position reached. Start adds a voice; OnEndFrame drops the finished and orphaned
 * ones, then sends the back end what changed in the rest. Desired computes the settings a voice
 * should have, and v.sent remembers those it was given.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    for (const Voice& v : voices_) backend_->Stop(v.id);
}

bool AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    bool opened = false;
    if (backend) {
        try {
            opened = backend->Open();
        } catch (const std::exception& e) {
            Log::Warning(std::string("audio back end '") + std::string(backend->name()) + "' failed: " + e.what());
        }
        if (!opened) Log::Info("no sound device (" + std::string(backend->name()) + "); sound stays silent");
    }
    if (!opened) backend = std::make_unique<SilentAudioBackend>();

    // The old back end must let go of its voices before it is replaced; their entries stay in
    // voices_ and are started again below.
    for (const Voice& v : voices_) backend_->Stop(v.id);
    backend_ = std::move(backend);
    // Master volume is not part of a voice's settings, so a new back end has to be told
    // separately.
    backend_->SetMasterVolume(masterVolume_);
    for (Voice& v : voices_) {
        // Restart where the voice is now, so the timeline stays the system's.
        const double now = Now();
        // Must come before anchorTime moves and before StartOnBackend replaces v.sent, since
        // RawPosition reads both.
        v.basePosition = RawPosition(v);
        v.anchorTime = now;
        StartOnBackend(v);
        if (v.paused) backend_->Pause(v.id);
    }
    return opened;
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterVolume(masterVolume_);
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    groupVolumes_[static_cast<size_t>(group)] = std::clamp(volume, 0.0f, 1.0f);
    for (Voice& v : voices_) Sync(v);
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (Voice& v : voices_) {
        if (paused) {
            const AudioSource* src = v.owner.get();
            if (v.paused || Finished(v) || (src && src->ignoreListenerPause)) continue;
            Pause(v.id);
            // Marks the voices this call paused, so that unpausing leaves alone those which were
            // already paused on their own.
            v.heldByPause = true;
        } else if (v.heldByPause) {
            v.heldByPause = false;
            Resume(v.id);
        }
    }
}

void AudioSystem::SetListener(AudioListener* listener) {
    listener_ = listener;
}

void AudioSystem::RemoveListener(const AudioListener* listener) {
    if (listener_.get() == listener) listener_ = nullptr;
}

VoiceId AudioSystem::Start(std::shared_ptr<AudioClip> clip, AudioSource* owner, float volumeScale, bool loop,
                           bool oneShot, float startTime) {
    if (!clip) return 0;
    Voice v;
    v.id = nextId_++;
    v.clip = std::move(clip);
    v.owner = owner;
    // Remembered apart from the pointer, which becomes null when the source is destroyed: this
    // tells an orphaned voice from one started without an owner.
    v.hasOwner = owner != nullptr;
    // Copied once, so changing the source's group affects the next sound, not this one.
    if (owner) v.group = owner->group;
    v.volumeScale = volumeScale;
    v.loop = loop;
    v.oneShot = oneShot;
    v.basePosition = std::clamp(static_cast<double>(startTime), 0.0, static_cast<double>(v.clip->length()));
    v.anchorTime = Now();
    if (oneShot) ++oneShotsPlayed_;
    StartOnBackend(v);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::StartOnBackend(Voice& v) {
    // Sync sends only differences from v.sent, so it must match what the back end is told here. If
    // Play fails, the voice still runs on the timeline and ends on time, unheard.
    v.sent = Desired(v);
    VoiceSettings settings = v.sent;
    settings.loop = v.loop;
    settings.startTime = static_cast<float>(v.basePosition);
    if (!backend_->Play(v.id, *v.clip, settings))
        Log::Warning("could not play '" + v.clip->resourcePath() + "' on the " + std::string(backend_->name()) +
                     " back end");
}

void AudioSystem::Stop(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    backend_->Stop(id);
    voices_.erase(it);
}

void AudioSystem::StopAllOf(const AudioSource* owner) {
    std::erase_if(voices_, [&](const Voice& v) {
        // A voice whose owner is gone belonged to a source that can no longer stop it itself.
        const bool match = v.hasOwner && (v.owner.get() == owner || !v.owner);
        if (match) backend_->Stop(v.id);
        return match;
    });
}

void AudioSystem::Pause(VoiceId id) {
    Voice* v = FindVoice(id);
    if (!v || v->paused) return;
    // Freeze the position before setting paused: from then on RawPosition returns basePosition as
    // it stands.
    v->basePosition = RawPosition(*v);
    v->anchorTime = Now();
    v->paused = true;
    backend_->Pause(id);
}

void AudioSystem::Resume(VoiceId id) {
    Voice* v = FindVoice(id);
    if (!v || !v->paused) return;
    // Moving the anchor to now leaves the time spent paused out of the position.
    v->anchorTime = Now();
    v->paused = false;
    backend_->Resume(id);
}

bool AudioSystem::IsPlaying(VoiceId id) const {
    const Voice* v = FindVoice(id);
    return v && !v->paused && !Finished(*v);
}

bool AudioSystem::IsPaused(VoiceId id) const {
    const Voice* v = FindVoice(id);
    return v && v->paused;
}

float AudioSystem::Position(VoiceId id) const {
    const Voice* v = FindVoice(id);
    if (!v) return 0;
    const double length = v->clip->length();
    const double raw = RawPosition(*v);
    // A clip without length would make fmod divide by zero. Otherwise, 10 s into a 4 s clip reads
    // as 2 when looping and as 4 when not.
    if (length <= 0) return 0;
    if (v->loop) return static_cast<float>(std::fmod(raw, length));
    return static_cast<float>(std::min(raw, length));
}

void AudioSystem::Seek(VoiceId id, float seconds) {
    Voice* v = FindVoice(id);
    if (!v) return;
    v->basePosition = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->length()));
    v->anchorTime = Now();
    // The back end has no seek, so the voice is started again under the same id at the new
    // position, and paused again if it was.
    backend_->Stop(id);
    StartOnBackend(*v);
    if (v->paused) backend_->Pause(id);
}

void AudioSystem::Refresh(VoiceId id) {
    if (Voice* v = FindVoice(id)) Sync(*v);
}

std::vector<std::string> AudioSystem::playingClips() const {
    std::vector<std::string> out;
    for (const Voice& v : voices_) {
        if (!v.paused && !Finished(v)) out.push_back(v.clip->resourcePath());
    }
    return out;
}

int AudioSystem::playingCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return !v.paused && !Finished(v); }));
}

void AudioSystem::OnEndFrame() {
    // Orphans go before the Sync pass; without a source, Desired would give them pitch 1 and no
    // panning.
    std::erase_if(voices_, [this](const Voice& v) {
        const bool gone = Finished(v) || (v.hasOwner && !v.owner);
        if (gone) backend_->Stop(v.id);
        return gone;
    });
    for (Voice& v : voices_) Sync(v);
}

// ---- timeline -------------------------------------------------------------------------------------------

double AudioSystem::Now() const {
    return world_.time().unscaledTime;
}

double AudioSystem::RawPosition(const Voice& v) const {
    if (v.paused) return v.basePosition;
    // With base 2 s, an anchor 3 s ago and pitch 1.5, the position is 6.5 s. It is not wrapped for
    // loops; Position does that.
    return v.basePosition + (Now() - v.anchorTime) * v.sent.pitch;
}

bool AudioSystem::Finished(const Voice& v) const {
    if (v.loop) return false;
    // A hair of tolerance: frame times are sums of rounded fractions.
    return RawPosition(v) >= static_cast<double>(v.clip->length()) - 1e-6;
}

AudioSystem::Voice* AudioSystem::FindVoice(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

const AudioSystem::Voice* AudioSystem::FindVoice(VoiceId id) const {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

VoiceSettings AudioSystem::Desired(const Voice& v) const {
    VoiceSettings s;
    const float group = groupVolume(v.group);
    s.volume = v.volumeScale * group;
    s.loop = v.loop;
    AudioSource* src = v.owner.get();
    if (!src) return s;
    // A negative pitch counts as 0, which holds the voice where it is.
    s.pitch = std::max(src->pitch, 0.0f);
    // The clamp comes before the group volume: a source at 2 in a group at 0.5 plays at 0.5, not
    // 1.
    s.volume = src->mute ? 0.0f : std::clamp(src->volume * v.volumeScale, 0.0f, 1.0f) * group;
    const float blend = std::clamp(src->spatialBlend, 0.0f, 1.0f);
    AudioListener* ear = listener_.get();
    if (blend > 0 && ear && src->gameObject() && ear->gameObject()) {
        const Vector3 offset = src->transform().position() - ear->transform().position();
        const float distance = glm::length(offset);
        // Inverse-distance roll-off from minDistance, held flat past maxDistance.
        const float minD = std::max(src->minDistance, 0.01f);
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        const float d = std::clamp(distance, minD, std::max(src->maxDistance, minD));
        const float attenuation = minD / d;
        // With minDistance 1 and distance 4 the attenuation is 0.25; a blend of 0.5 then gives a
        // factor of 0.625.
        s.volume *= math::Lerp(1.0f, attenuation, blend);
        // The dot product with the unit direction is 1 for a sound directly to the right and 0
        // straight ahead. The distance test avoids dividing by zero when both are in the same
        // place.
        if (distance > 1e-4f) s.pan = blend * glm::dot(ear->transform().right(), offset / distance);
    }
    return s;
}

void AudioSystem::Sync(Voice& v) {
    const VoiceSettings want = Desired(v);
    if (want.pitch != v.sent.pitch) {
        // Rebase so the part already played keeps the old speed.
        v.basePosition = RawPosition(v);
        v.anchorTime = Now();
        backend_->SetPitch(v.id, want.pitch);
    }
    if (want.volume != v.sent.volume) backend_->SetVolume(v.id, want.volume);
    if (want.pan != v.sent.pan) backend_->SetPan(v.id, want.pan);
    // Comes last, because the rebase above needs the old pitch in v.sent.
    v.sent = want;
}

}  // namespace engine
