#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace engine {

// Loads the project settings, every template and every scene under the assets folder and builds each one
// (inactive, under a scratch object of the current world, destroyed at once) so that component types, fields,
// references and layers are all checked. Prints one line per error and a summary; returns the error count.
int CheckAssets(std::ostream& report);

// A further check run by CheckAssets (the game database); it prints its own error lines and returns their count.
void RegisterAssetCheck(std::function<int(std::ostream& report)> check);

// JSON files under this folder are some other asset type, not templates: the template check skips them.
// Settings/, AssetsBundle/ and Materials/ are skipped from the start, and so is every file with a second
// extension ("Ramp.mesh.json"); Scenes/ is checked as scenes.
void SkipFolderInTemplateCheck(std::string folder);

}  // namespace engine
