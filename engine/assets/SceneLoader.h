#pragma once

namespace engine {

class World;

// Makes the world's scene manager read scenes from "Scenes/<Name>.json" under the assets folder. Reading (and
// resolving every template) happens on the loading thread; only building the objects is left to the main
// thread.
void InstallContentSceneSource(World& world);

}  // namespace engine
