/*
 * Lets the scene manager build scenes from templates under "Scenes/". The source loads and checks
 * the template, giving null when there is no file, and wraps it in a prepared scene. Build later
 * creates the objects in the active scene.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {

class ContentScene final : public PreparedScene {
public:
    explicit ContentScene(std::shared_ptr<Template> content) : content_(std::move(content)) {}

    void Build(Scene& scene) override {
        World* world = World::Current();
        // New roots go to the active scene; the scene manager makes the scene being built the active one.
        if (!world || &world->scenes().activeScene() != &scene)
            throw std::logic_error("scene '" + scene.name() + "' must be the active scene while it is built");
        InstantiateRoots(*content_);
    }

private:
    // Shared with the asset cache, so clearing the cache between preparing and building does not
    // take the content away.
    std::shared_ptr<Template> content_;
};

}  // namespace

void InstallContentSceneSource(World& world) {
    world.scenes().SetSource([](const std::string& name) -> std::unique_ptr<PreparedScene> {
        std::shared_ptr<Template> content = Template::LoadAsset("Scenes/" + name);
        if (!content) return nullptr;
        if (!content->isScene()) throw ContentError(content->fileName() + ": not a scene (it has no \"objects\")");
        return std::make_unique<ContentScene>(std::move(content));
    });
}

}  // namespace engine
