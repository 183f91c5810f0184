#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace engine {

// Loads the project settings, every template and every scene under the assets folder and builds each one
// (inactive, under a scratch object of the current world, destroyed at once) so that component types, fields,
// references and layers are all checked, and decodes every image, so that a cut or broken PNG is found before
// the interface draws it white. Prints one line per error and a summary; returns the error count.
int CheckAssets(std::ostream& report);

// A further check run by CheckAssets (the game database); it prints its own error lines and returns their count.
void RegisterAssetCheck(std::function<int(std::ostream& report)> check);

class GameObject;

// A further check of every object the template check builds (inactive, so no game code runs): it calls
// `error` once for each problem it finds on that object. The report names the file and the object's path.
using ObjectCheck = std::function<void(const GameObject& object, const std::function<void(const std::string&)>& error)>;
void RegisterObjectCheck(ObjectCheck check);

// JSON files under this folder are some other asset type, not templates: the template check skips them.
// Settings/, AssetsBundle/ and Materials/ are skipped from the start, and so is every file with a second
// extension ("Ramp.mesh.json"); Scenes/ is checked as scenes.
void SkipFolderInTemplateCheck(std::string folder);

}  // namespace engine
