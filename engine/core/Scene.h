#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A set of root objects loaded together. The persistent scene holds the objects that survive loads.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();

    const std::string& name() const { return name_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* GetRoot(int index) const { return roots_[index].get(); }
    GameObject* FindRoot(std::string_view name) const;
    void GetRootObjects(std::vector<GameObject*>& out) const;

private:
    friend class GameObject;
    friend class World;
    friend class SceneManager;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Built by the content layer from a scene file, on a worker thread for background loads. Building the
// objects themselves happens on the main thread.
struct PreparedScene {
    virtual ~PreparedScene() = default;
    // Creates the scene's objects as roots of `scene`.
    virtual void Build(Scene& scene) = 0;
};

// Reads scene content by name (thread-safe); throws on broken content.
using SceneSource = std::function<std::unique_ptr<PreparedScene>(const std::string& name)>;

}  // namespace engine
