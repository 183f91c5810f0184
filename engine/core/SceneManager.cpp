#include "engine/core/SceneManager.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world), active_(std::make_unique<Scene>("Untitled")) {}

SceneManager::~SceneManager() {
    if (pendingFuture_.valid()) pendingFuture_.wait();
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!source_) {
        Log::Error("cannot load scene '" + name + "': no scene source installed");
        return false;
    }
    if (world_.inFrame() || switching_) {
        // True here means only that the request is queued; a missing or broken scene shows up when
        // it is replayed.
        pendingName_ = name;
        return true;
    }
    std::unique_ptr<PreparedScene> prepared;
    try {
        prepared = source_(name);
    } catch (const std::exception& e) {
        Log::Error("cannot load scene '" + name + "': " + e.what());
        return false;
    }
    if (!prepared) {
        Log::Error("cannot load scene '" + name + "': no such scene");
        return false;
    }
    return Switch(name, std::move(prepared));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    if (!source_) {
        op->error_ = "no scene source installed";
        op->progress_ = 1;
        op->done_ = true;
        return op;
    }
    if (pendingAsync_) {
        Log::Warning("background load of '" + name + "' replaces the pending load of '" + pendingAsync_->sceneName_ +
                     "'");
        // Blocks the caller until the earlier read has ended; its result is dropped when the
        // future is replaced below.
        if (pendingFuture_.valid()) pendingFuture_.wait();
    }
    pendingAsync_ = op;
    op->progress_ = 0.1f;
    // The worker gets its own copy, so SetSource can replace the member while a read is running.
    SceneSource source = source_;
    std::weak_ptr<AsyncOperation> weak = op;
    pendingFuture_ = std::async(std::launch::async, [source, name, weak]() -> std::unique_ptr<PreparedScene> {
        auto prepared = source(name);
        if (auto op = weak.lock()) op->progress_ = 0.9f;
        return prepared;
    });
    return op;
}

void SceneManager::FinishBackgroundLoad() {
    if (!pendingAsync_ || !pendingFuture_.valid()) return;
    // A zero timeout only polls, so an unfinished read does not stall the frame.
    if (pendingFuture_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // The future is left alone here, so later calls check again until activation is allowed.
    if (!pendingAsync_->allowSceneActivation) return;
    std::shared_ptr<AsyncOperation> op = std::move(pendingAsync_);
    // Emptied before Switch, so a background load started by the new scene's objects is stored as
    // a fresh request and not lost afterwards.
    pendingAsync_.reset();
    std::unique_ptr<PreparedScene> prepared;
    try {
        // Rethrows here whatever the worker threw, and leaves the future invalid and ready for the
        // next load.
        prepared = pendingFuture_.get();
        if (!prepared) op->error_ = "no such scene";
    } catch (const std::exception& e) {
        op->error_ = e.what();
    }
    if (prepared) {
        // The frame continues in the new scene: switching here is the same as a load between frames.
        Switch(op->sceneName_, std::move(prepared));
    } else {
        Log::Error("cannot load scene '" + op->sceneName_ + "': " + op->error_);
    }
    op->progress_ = 1.0f;
    // Set last, so whoever sees isDone() return true also sees the final error and progress.
    op->done_ = true;
}

void SceneManager::FinishDeferredLoad() {
    if (pendingName_.empty()) return;
    const std::string name = std::move(pendingName_);
    // Cleared before the load, because objects waking in the new scene may queue another name,
    // which has to survive until the next call.
    pendingName_.clear();
    LoadScene(name);
}

bool SceneManager::Switch(const std::string& name, std::unique_ptr<PreparedScene> prepared) {
    // A scene's objects may ask for the next scene while they wake (a start-up scene moving on to the menus):
    // that load waits for the end of the frame instead of pulling this scene away mid-build.
    switching_ = true;
    world_.DestroyScene(*active_);
    // A new scene starts its clock and its fixed steps afresh: it steps the same way whatever ran before it.
    TimeState& time = world_.time();
    time.levelTime = 0;
    time.levelFixedTime = 0;
    time.fixedAccumulator = 0;
    active_ = std::make_unique<Scene>(name);
    bool built = true;
    try {
        prepared->Build(*active_);
    } catch (const std::exception& e) {
        Log::Error("scene '" + name + "' failed to build: " + e.what());
        world_.DestroyScene(*active_);
        built = false;
    }
    switching_ = false;
    return built;
}

}  // namespace engine
