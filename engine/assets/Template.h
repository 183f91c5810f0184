#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

// An object tree read from a JSON file under the assets folder ("Cars/Car01" is Cars/Car01.json), with every
// nested template resolved and its overrides applied; a scene file ("objects": [...]) reads as a template with
// several roots. docs/content-guide.md describes the format. Immutable once loaded, so threads may share it.
class Template {
public:
    // Field values written in one file. References in them are relative to `scope`: the node that is the root
    // of the part of the tree that file wrote.
    struct FieldGroup {
        Json values = Json::object();
        int file = 0;
        int scope = 0;
    };
    struct ComponentSpec {
        std::string type;
        const ComponentType* componentType = nullptr;
        std::vector<FieldGroup> fields;
        std::optional<bool> enabled;  // the enable switch of a behaviour, when the content sets it
        int file = 0;
    };
    struct Node {
        std::string name;
        std::string tag = "Untagged";
        std::string layerName;  // empty: `layer` holds the number
        int layer = 0;
        int layerFile = 0;
        bool active = true;
        bool ui = false;  // an interface object ("rect" instead of "transform")
        int parent = -1;
        std::vector<int> children;
        int file = 0;  // the file that wrote the node
        std::vector<FieldGroup> transform;
        std::vector<ComponentSpec> components;
    };

    // Null when there is no such file; throws ContentError when it (or a template it nests) is broken.
    static std::shared_ptr<Template> LoadAsset(std::string_view path);
    // Reads content already in memory; `resourcePath` names it in errors. Throws ContentError.
    static std::shared_ptr<Template> FromJson(const Json& content, std::string resourcePath);

    const std::string& resourcePath() const { return resourcePath_; }
    // "Cars/Car01.json"
    const std::string& fileName() const { return files_.front(); }
    bool isScene() const { return scene_; }

    // Parents come before their children; children lists are in sibling order.
    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<int>& roots() const { return roots_; }
    const std::string& file(int index) const { return files_[index]; }
    const std::string& SourceFileOf(int node) const { return files_[nodes_[node].file]; }
    // The node at a path of names below the first root ("" is the root itself); -1 when there is none.
    int FindNode(std::string_view path) const;

private:
    friend class TemplateReader;
    friend class TemplateCopier;

    std::string resourcePath_;
    std::vector<std::string> files_;
    std::vector<Node> nodes_;
    std::vector<int> roots_;
    bool scene_ = false;
};

struct InstantiateOptions {
    GameObject* parent = nullptr;
    // The asset check: references to scene roots ("/Name") that are not there are left unset, not errors.
    bool skipMissingSceneReferences = false;
};

// Builds the template as new objects under `parent` (null: a root of the active scene). Every object and
// component is created and every field read before any Awake runs. Throws ContentError naming the file, the
// object path and the field when the content is broken; nothing of a failed copy stays behind.
GameObject* Instantiate(const Template& tpl, GameObject* parent = nullptr);
// Same, then places the new root at this world position and rotation.
GameObject* Instantiate(const Template& tpl, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);
// By resource path; null (and an error in the log) when the template is missing or broken.
GameObject* Instantiate(std::string_view resourcePath, GameObject* parent = nullptr);
// A copy of a live object and its subtree, with the same local placement. References between objects of the
// subtree point into the copy; references to objects outside it stay as they were. Every component of the
// subtree must be of a registered type (else ContentError).
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

// Every root of a template or scene; what scene loading and the asset check build on.
std::vector<GameObject*> InstantiateRoots(const Template& tpl, const InstantiateOptions& options = {});

}  // namespace engine
