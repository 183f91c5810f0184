#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

class World;

// Handle of a background scene load: a progress from 0 to 1 and a done flag.
class AsyncOperation {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    // When false, the loaded scene waits (at progress 0.9) until this is set again.
    bool allowSceneActivation = true;
    // Empty on success; the reason when the scene could not be loaded.
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    std::atomic<float> progress_{0};
    std::atomic<bool> done_{false};
    std::string error_;
    std::string sceneName_;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void SetSource(SceneSource source) { source_ = std::move(source); }

    // Replaces the active scene. Called during a frame (or while a scene is being built), the switch happens at
    // the end of that frame, after deferred destruction; called between frames, at once. Returns false (and logs) when the scene cannot
    // be read; the current scene then stays.
    bool LoadScene(const std::string& name);
    // Reads the scene on a worker thread; the objects are built at the start of the first frame after the
    // reading finished (and activation is allowed).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return persistent_; }
    // True while a frame's deferred load or a background load is pending.
    bool loadPending() const { return !pendingName_.empty() || pendingAsync_ != nullptr; }

    // Frame loop entry points.
    void FinishBackgroundLoad();
    void FinishDeferredLoad();

private:
    bool Switch(const std::string& name, std::unique_ptr<PreparedScene> prepared);

    World& world_;
    SceneSource source_;
    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad"};
    std::string pendingName_;
    bool switching_ = false;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    std::future<std::unique_ptr<PreparedScene>> pendingFuture_;
};

}  // namespace engine
