/*
 * Turns JSON content into Template trees and builds live objects from them. TemplateReader
 * flattens a file and the templates it nests into one node list, where each group of field values
 * remembers the file that wrote it and the node its references start from. Instantiation then
 * works in passes over that list: it creates the objects and components, reads the field values
 * into them, and wakes the roots. Live objects are copied by the same route, as TemplateCopier
 * writes them into a temporary Template that Instantiation builds again. Broken content is
 * reported by throwing ContentError, which the Instantiate overload taking a resource path logs
 * instead of passing on.
 */
#include "engine/assets/Template.h"

#include <algorithm>
#include <initializer_list>
#include <typeinfo>
#include <unordered_map>

#include "engine/assets/FieldReading.h"
#include "engine/assets/Resources.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// The node at a child path ("A/B", each step a direct child) below `index`, or -1.
static int FindNodeBelow(const std::vector<Template::Node>& nodes, int index, std::string_view path) {
    // An empty path yields `index` itself. For "A/B" the first round steps to child A and cuts the
    // path to "B", and the second finds B and stops because no slash is left.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        int next = -1;
        for (int c : nodes[index].children)
            if (nodes[c].name == step) {
                // Among siblings with the same name the first one is taken, so later ones can't be
                // reached by path.
                next = c;
                break;
            }
        if (next < 0) return -1;
        index = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return index;
}

namespace {

// Resource paths of the templates being read on this thread, outermost first: a nested reference to one of
// them is a cycle.
thread_local std::vector<std::string> t_reading;

// Keeps one path on t_reading for as long as its file is being read. The destructor also runs when
// Fail throws in the middle of a file; without that the path would stay behind and a later read of
// the same template would be reported as a cycle. Copying is deleted because a copy would pop
// twice.
class ReadingScope {
public:
    explicit ReadingScope(std::string path) { t_reading.push_back(std::move(path)); }
    ~ReadingScope() { t_reading.pop_back(); }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
};

// The same spelling rules as Resources: "/Cars/Car01", "Cars/Car01.json" and "Cars/Car01" are one template.
std::string NormalizePath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (path.size() >= 2 && path.substr(0, 2) == "./") path.remove_prefix(2);
    constexpr std::string_view kExt = ".json";
    // The extension is cut only when something stands before it, so a path that is just ".json"
    // keeps its text instead of becoming empty.
    if (path.size() > kExt.size() && path.substr(path.size() - kExt.size()) == kExt) path.remove_suffix(kExt.size());
    return std::string(path);
}

// "Cars/Car01" gives "Car01", and a path without a slash is returned whole. ReadNode uses it to
// name the root of a template file that gives no name.
std::string LastSegment(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// An empty parent adds no leading slash, so root objects appear in messages as "Car" and their
// children as "Car/Wheel".
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Builds "file: object path: message" and leaves the middle part out when the error concerns the
// file as a whole.
[[noreturn]] void Fail(const std::string& file, const std::string& path, std::string_view message) {
    std::string text = file + ": ";
    if (!path.empty()) text += path + ": ";
    text += message;
    throw ContentError(text);
}

// Stops at the first key that isn't allowed and lists the accepted ones, so a misspelt key is an
// error rather than a value silently ignored. Callers check that `j` is an object first, since the
// loop needs keys.
void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, const std::string& file,
               const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        std::string message = "unknown key '" + it.key() + "' (keys:";
        bool first = true;
        for (std::string_view k : allowed) {
            message += first ? " " : ", ";
            message += k;
            first = false;
        }
        Fail(file, path, message + ")");
    }
}

// A list of field values per component or transform: values of a later group replace the same keys of the
// earlier ones, so every field is read once, from the file that wrote it last.
void AddGroup(std::vector<Template::FieldGroup>& groups, Json values, int scope) {
    // An empty group would carry no value, yet would still take a place in the list.
    if (values.empty()) return;
    // With {x:1, y:2} already stored, adding {y:5} leaves the groups {x:1} and {y:5}. They are not
    // merged into one because each keeps its own file and scope, which decide how errors are
    // worded and where references start.
    for (auto& g : groups)
        for (auto it = values.begin(); it != values.end(); ++it) g.values.erase(it.key());
    std::erase_if(groups, [](const Template::FieldGroup& g) { return g.values.empty(); });
    // File index 0 is the file being read now. CopyIn translates it when this template is itself
    // nested in another.
    groups.push_back(Template::FieldGroup{std::move(values), 0, scope});
}

// The object pointer has no type, so it must be the one that `list` was made for. Pairing a list
// with another object would read fields at the wrong place.
struct FieldTarget {
    const FieldList* list;
    void* object;
};

// Interface rectangles read their own field list when their type is registered; every other transform reads
// the plain one.
FieldTarget TransformFields(GameObject& go) {
    Transform& t = go.transform();
    // The lookup uses the dynamic type of the transform, so an interface rectangle is found
    // through its Transform reference. The registry's fieldTarget supplies the pointer that
    // matches the registered list.
    if (const ComponentType* type = ComponentRegistry::Instance().Find(typeid(t)); type && type->fields)
        return {type->fields, type->fieldTarget(&t)};
    return {&FieldsOf<Transform>(), static_cast<void*>(&t)};
}

// Reading has no live object to ask, so the list is chosen from the node's ui flag. The result is
// null when RectTransform is not registered or has no field list, and ReadAttributes then skips
// its key check.
const FieldList* TransformFieldsForContent(bool ui) {
    if (!ui) return &FieldsOf<Transform>();
    const ComponentType* rect = ComponentRegistry::Instance().Find("RectTransform");
    return rect ? rect->fields : nullptr;
}

}  // namespace

// ---- reading files ----------------------------------------------------------------------------------------

// Reads one file into a template: its own nodes, and a copy of every nested template's resolved nodes with
// the file's overrides applied to them. Values written by this file have file index 0.
class TemplateReader {
public:
    // The path must already be normalized, as FromJson does, because ReadNested compares
    // normalized paths with the entries of t_reading. The path is entered before any node is read,
    // so a file that names itself is caught too.
    static std::shared_ptr<Template> Build(const Json& content, const std::string& resourcePath) {
        ReadingScope reading(resourcePath);
        auto t = std::make_shared<Template>();
        t->resourcePath_ = resourcePath;
        t->files_ = {resourcePath + ".json"};
        TemplateReader(*t).ReadRoot(content);
        return t;
    }

private:
    explicit TemplateReader(Template& t) : t_(t) {}

    void ReadRoot(const Json& content) {
        // This reference is used only until the first node is read. After that AddFile may grow
        // files_ and move the strings.
        const std::string& file = t_.files_.front();
        if (!content.is_object()) Fail(file, "", "expected a JSON object");
        if (content.contains("objects")) {
            // Set before any node is read, because ReadNode picks the default name by it.
            t_.scene_ = true;
            CheckKeys(content, {"name", "objects"}, file, "");
            if (content.contains("name") && !content["name"].is_string())
                Fail(file, "", "field 'name': expected a string");
            const Json& objects = content["objects"];
            if (!objects.is_array()) Fail(file, "", "field 'objects': expected a list of objects");
            // Scene objects have no parent and get scope -1, so each becomes the starting point
            // for the relative references written inside it.
            for (const Json& o : objects) t_.roots_.push_back(ReadNode(o, -1, -1, ""));
            return;
        }
        t_.roots_.push_back(ReadNode(content, -1, -1, ""));
    }

    const std::string& file() const { return t_.files_.front(); }
    // Fetch the node again after anything that adds nodes, such as ReadNode or CopyIn: nodes_ may
    // move, while an index stays valid.
    Template::Node& node(int index) { return t_.nodes_[index]; }

    // Each file name is listed once and entries are only appended, so an index that was handed out
    // keeps its meaning.
    int AddFile(const std::string& name) {
        for (size_t i = 0; i < t_.files_.size(); ++i)
            if (t_.files_[i] == name) return static_cast<int>(i);
        t_.files_.push_back(name);
        return static_cast<int>(t_.files_.size()) - 1;
    }

    // `scope` < 0: the node is the root of this file's part of the tree (a file root, or a scene object).
    int ReadNode(const Json& j, int parent, int scope, const std::string& parentPath) {
        if (!j.is_object()) Fail(file(), parentPath, "expected an object");
        // A node with a "template" key goes down a separate path, which accepts "overrides" as
        // well as the ordinary keys.
        if (j.contains("template")) return ReadNested(j, parent, scope, parentPath);

        // The root of a template file is named after the file, so "Cars/Car01" gives "Car01".
        // Children and scene objects fall back to "GameObject".
        std::string name = parent < 0 && !t_.scene_ ? LastSegment(t_.resourcePath_) : "GameObject";
        if (j.contains("name")) {
            if (!j["name"].is_string()) Fail(file(), JoinPath(parentPath, name), "field 'name': expected a string");
            name = j["name"].get<std::string>();
        }
        const std::string path = JoinPath(parentPath, name);
        CheckKeys(j, {"name", "layer", "tag", "active", "transform", "rect", "components", "children"}, file(), path);
        if (j.contains("transform") && j.contains("rect"))
            Fail(file(), path, "has both 'transform' and 'rect'; an interface object has only 'rect'");

        // The node is stored before its children are read, so a parent has a lower index than its
        // children and the first node of a template file is its root. CopyIn relies on the root
        // being node 0.
        const int index = static_cast<int>(t_.nodes_.size());
        t_.nodes_.emplace_back();
        node(index).name = std::move(name);
        node(index).parent = parent;
        node(index).ui = j.contains("rect");
        if (parent >= 0) node(parent).children.push_back(index);
        // From here down, values written by this file resolve their relative references from this
        // node. Children receive the same scope.
        if (scope < 0) scope = index;

        ReadAttributes(index, j, scope, path);
        if (j.contains("components")) ReadComponentList(index, j["components"], scope, path);
        if (j.contains("children")) ReadChildren(index, j["children"], scope, path);
        return index;
    }

    int ReadNested(const Json& j, int parent, int scope, const std::string& parentPath) {
        const Json& ref = j["template"];
        // A name for messages only, used until the real name is known. A name of the wrong kind is
        // reported further down, once the template is loaded.
        std::string shownName = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        if (!ref.is_string())
            Fail(file(), JoinPath(parentPath, shownName), "field 'template': expected a resource path");
        const std::string path = NormalizePath(ref.get<std::string>());
        if (shownName.empty()) shownName = LastSegment(path);
        std::string objectPath = JoinPath(parentPath, shownName);
        CheckKeys(
            j,
            {"template", "name", "layer", "tag", "active", "transform", "rect", "components", "children", "overrides"},
            file(), objectPath);

        // This has to come before LoadAsset, which would otherwise read the same files again and
        // again. If A is being read, nests B, and B refers to A, the list holds A and B and the
        // message shows "A -> B -> A".
        if (auto at = std::find(t_reading.begin(), t_reading.end(), path); at != t_reading.end()) {
            std::string chain;
            for (auto it = at; it != t_reading.end(); ++it) chain += *it + " -> ";
            Fail(file(), objectPath,
                 "field 'template': template '" + path + "' includes itself (" + chain + path + ")");
        }
        std::shared_ptr<Template> nested;
        try {
            nested = Template::LoadAsset(path);
        } catch (const ContentError&) {
            // A ContentError already carries its own description, so it passes through unchanged.
            // Other exceptions are wrapped below to add the file and object that made the
            // reference.
            throw;
        } catch (const std::exception& e) {
            Fail(file(), objectPath, "field 'template': cannot read '" + path + "': " + e.what());
        }
        if (!nested) Fail(file(), objectPath, "field 'template': missing template '" + path + "'");
        // CopyIn attaches exactly one root to the parent, while a scene may have several or none.
        if (nested->isScene()) Fail(file(), objectPath, "field 'template': '" + path + "' is a scene, not a template");

        const int index = CopyIn(*nested, parent);
        // For a reference at the root of a file, the copied root becomes the scope. Deeper down
        // the scope stays that of this file, so values written beside the reference start from
        // this file's root and not from the nested one.
        if (scope < 0) scope = index;
        if (j.contains("name")) {
            if (!j["name"].is_string()) Fail(file(), objectPath, "field 'name': expected a string");
            node(index).name = j["name"].get<std::string>();
        }
        // Worked out again because the object may now carry the name from the nested template,
        // which can differ from the last segment of its path.
        objectPath = JoinPath(parentPath, node(index).name);

        // Overrides name objects of the nested template as it is, before this file adds anything to it.
        if (j.contains("overrides")) {
            const Json& overrides = j["overrides"];
            if (!overrides.is_object()) Fail(file(), objectPath, "field 'overrides': expected an object");
            for (auto it = overrides.begin(); it != overrides.end(); ++it) {
                // Keys are paths below the copied root, so renaming that root just above doesn't
                // affect them. An empty key means the root itself.
                const int target = FindBelow(index, it.key());
                if (target < 0)
                    Fail(file(), objectPath, "overrides: no object '" + it.key() + "' in template '" + path + "'");
                ReadOverride(target, it.value(), scope, it.key().empty() ? objectPath : objectPath + "/" + it.key());
            }
        }
        // The keys written next to "template" come after the overrides, so they win over an
        // override with an empty key that sets the same field. The components and children below
        // are appended to those of the nested template and don't replace them.
        ReadAttributes(index, j, scope, objectPath);
        if (j.contains("components")) ReadComponentList(index, j["components"], scope, objectPath);
        if (j.contains("children")) ReadChildren(index, j["children"], scope, objectPath);
        return index;
    }

    // Changes one object that came from a nested template. Here "components" is an object that
    // edits existing components by key, unlike the list elsewhere that adds new ones, while
    // "children" still adds objects below the target.
    void ReadOverride(int target, const Json& body, int scope, const std::string& path) {
        if (!body.is_object()) Fail(file(), path, "override: expected an object");
        CheckKeys(body, {"name", "layer", "tag", "active", "transform", "rect", "components", "children"}, file(),
                  path);
        if (body.contains("name")) {
            if (!body["name"].is_string()) Fail(file(), path, "field 'name': expected a string");
            node(target).name = body["name"].get<std::string>();
        }
        ReadAttributes(target, body, scope, path);
        if (body.contains("components")) {
            const Json& components = body["components"];
            if (!components.is_object())
                Fail(file(), path, "field 'components': expected an object of \"Type\" or \"Type#n\" to fields");
            for (auto it = components.begin(); it != components.end(); ++it) {
                Template::ComponentSpec* componentSpec = FindComponent(target, it.key());
                if (!componentSpec) Fail(file(), path, "overrides: no component '" + it.key() + "' on this object");
                MergeFields(*componentSpec, it.value(), scope, path);
            }
        }
        if (body.contains("children")) ReadChildren(target, body["children"], scope, path);
    }

    // The keys every node, nested reference and override may set on an object.
    void ReadAttributes(int index, const Json& j, int scope, const std::string& path) {
        if (j.contains("layer")) {
            const Json& layer = j["layer"];
            if (layer.is_string()) {
                // The name is kept as text and turned into a number by Create, so an unknown layer
                // name is reported when objects are built, not here.
                node(index).layerName = layer.get<std::string>();
            } else if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() < Layers::kCount) {
                // Create prefers a name over a number, so a name taken over from a nested template
                // must be cleared or it would hide this value.
                node(index).layerName.clear();
                node(index).layer = layer.get<int>();
            } else {
                Fail(file(), path, "field 'layer': expected a layer name");
            }
            // File 0 is the file being read. It takes over the blame for this layer from whichever
            // file set it before.
            node(index).layerFile = 0;
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) Fail(file(), path, "field 'tag': expected a string");
            node(index).tag = j["tag"].get<std::string>();
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) Fail(file(), path, "field 'active': expected true or false");
            node(index).active = j["active"].get<bool>();
        }
        for (const char* key : {"transform", "rect"}) {
            if (!j.contains(key)) continue;
            const Json& values = j[key];
            const std::string label = key;
            if (!values.is_object()) Fail(file(), path, "field '" + label + "': expected an object");
            // The kind of transform is fixed when the node is first written. A nested reference or
            // override can move an interface object, but can't turn a plain object into one.
            if (label == "rect" && !node(index).ui)
                Fail(file(), path, "field 'rect': not an interface object; its placement is written as 'transform'");
            // Without a list the keys pass unchecked here, but ReadGroup checks them again against
            // the live object's fields.
            if (const FieldList* list = TransformFieldsForContent(node(index).ui)) {
                for (auto it = values.begin(); it != values.end(); ++it)
                    if (!list->Find(it.key()))
                        Fail(file(), path,
                             detail::FieldWhere(label, it.key()) + ": " + detail::UnknownFieldMessage(*list, label));
            }
            AddGroup(node(index).transform, values, scope);
        }
    }

    void ReadChildren(int index, const Json& children, int scope, const std::string& path) {
        if (!children.is_array()) Fail(file(), path, "field 'children': expected a list of objects");
        for (const Json& c : children) ReadNode(c, index, scope, path);
    }

    // Appends components in file order and allows the same type more than once. That order is what
    // "Type#n" keys in overrides count by.
    void ReadComponentList(int index, const Json& list, int scope, const std::string& path) {
        if (!list.is_array()) Fail(file(), path, "field 'components': expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            const std::string at = "components[" + std::to_string(i) + "]";
            if (!c.is_object()) Fail(file(), path, at + ": expected an object with a \"type\"");
            if (!c.contains("type") || !c["type"].is_string()) Fail(file(), path, at + ": missing \"type\"");
            const std::string type = c["type"].get<std::string>();
            if (type == "Transform" || type == "RectTransform")
                Fail(file(), path, at + ": every object has its transform; write it as 'transform' or 'rect'");
            // The type must be registered by the time the file is read. The entry is kept in the
            // spec, so building doesn't have to look it up again.
            const ComponentType* componentType = ComponentRegistry::Instance().Find(type);
            if (!componentType) Fail(file(), path, at + ": unknown component type '" + type + "'");
            Template::ComponentSpec componentSpec;
            componentSpec.type = type;
            componentSpec.componentType = componentType;
            // Works on a copy so that "type" can be removed; MergeFields would otherwise take it
            // for a field of the component.
            Json values = c;
            values.erase("type");
            MergeFields(componentSpec, values, scope, path);
            node(index).components.push_back(std::move(componentSpec));
        }
    }

    void MergeFields(Template::ComponentSpec& componentSpec, const Json& values, int scope, const std::string& path) {
        if (!values.is_object()) Fail(file(), path, componentSpec.type + ": expected an object of fields");
        static const FieldList kNoFields;
        // A type registered without a field list is treated as having none, so "enabled" is the
        // only key it accepts.
        const FieldList& list = componentSpec.componentType->fields ? *componentSpec.componentType->fields : kNoFields;
        Json fields = Json::object();
        for (auto it = values.begin(); it != values.end(); ++it) {
            const std::string& key = it.key();
            // A type that declares its own "enabled" field gets it like any other field. Otherwise
            // the value is kept on the spec, outside the field groups, and a later file simply
            // overwrites it.
            if (key == "enabled" && !list.Find(key)) {
                if (!it->is_boolean())
                    Fail(file(), path, componentSpec.type + ": field 'enabled': expected true or false");
                componentSpec.enabled = it->get<bool>();
                continue;
            }
            if (!list.Find(key))
                Fail(file(), path,
                     detail::FieldWhere(componentSpec.type, key) + ": " +
                         detail::UnknownFieldMessage(list, componentSpec.type));
            fields[key] = *it;
        }
        // Reached after every key has been checked, so a bad key leaves the groups as they were.
        AddGroup(componentSpec.fields, std::move(fields), scope);
    }

    // "Collider" is the first component of that type on the object, "Collider#1" the second.
    Template::ComponentSpec* FindComponent(int index, const std::string& key) {
        // Returns null for a malformed number such as "Collider#x" as well as for a missing
        // component, and the caller reports both as not found. The pointer holds only until the
        // object's component list changes.
        std::string type = key;
        int wanted = 0;
        if (const size_t hash = key.find('#'); hash != std::string::npos) {
            type = key.substr(0, hash);
            const std::string number = key.substr(hash + 1);
            if (number.empty() ||
                !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return nullptr;
            wanted = std::stoi(number);
        }
        for (auto& componentSpec : node(index).components) {
            if (componentSpec.type != type) continue;
            // Counts down over components of the wanted type. For "Collider#1" the first Collider
            // lowers the count from 1 to 0 and the second is returned; "Collider#0" means the same
            // as "Collider".
            if (wanted-- == 0) return &componentSpec;
        }
        return nullptr;
    }

    // Copies a nested template's nodes in, below `parent`; returns the index of its root.
    int CopyIn(const Template& nested, int parent) {
        // Node indices in the nested template start at 0, so adding `base` to each one moves it to
        // its place here. With 5 nodes already present, nested node 3 becomes node 8.
        const int base = static_cast<int>(t_.nodes_.size());
        std::vector<int> fileMap(nested.files_.size());
        // Maps the nested file numbers to this template's. If this template lists A and C, and the
        // nested one lists B and C, then B is added as 2, C is found as 1, and the map is {2, 1}.
        for (size_t i = 0; i < nested.files_.size(); ++i) fileMap[i] = AddFile(nested.files_[i]);
        auto remap = [&](std::vector<Template::FieldGroup>& groups) {
            for (auto& g : groups) {
                g.file = fileMap[g.file];
                // The scope moves along with the nodes, so references written inside the nested
                // template still start from its own root after the copy.
                g.scope += base;
            }
        };
        t_.nodes_.reserve(t_.nodes_.size() + nested.nodes_.size());
        for (const Template::Node& source : nested.nodes_) {
            // The nested template is const and may be in use elsewhere, so all indices are changed
            // on a copy.
            Template::Node n = source;
            // The nested root is hung below the new parent, or stays a root when that is -1. The
            // other nodes keep their parent, shifted by `base`.
            n.parent = source.parent < 0 ? parent : source.parent + base;
            for (int& c : n.children) c += base;
            n.file = fileMap[source.file];
            n.layerFile = fileMap[source.layerFile];
            remap(n.transform);
            for (auto& componentSpec : n.components) {
                componentSpec.file = fileMap[componentSpec.file];
                remap(componentSpec.fields);
            }
            t_.nodes_.push_back(std::move(n));
        }
        if (parent >= 0) node(parent).children.push_back(base);
        return base;
    }

    int FindBelow(int index, std::string_view path) { return FindNodeBelow(t_.nodes_, index, path); }

    Template& t_;
};

// Builds a template from a live object, for copies. References are written as "#<node>" inside the subtree
// and "@<n>" for objects outside it, so they resolve exactly, whatever the names.
class TemplateCopier {
public:
    // Fills `outside` with the objects that the subtree refers to but doesn't contain. The caller
    // must keep that list until the copy is built, because the "@<n>" tokens are positions in it.
    static std::shared_ptr<Template> Copy(const GameObject& original, std::vector<Ref<GameObject>>& outside) {
        auto t = std::make_shared<Template>();
        t->resourcePath_ = "copy of " + original.GetPath();
        t->files_ = {t->resourcePath_};

        std::vector<GameObject*> order;
        std::unordered_map<const GameObject*, int> index;
        // The whole subtree is numbered before any field is written, so a reference to an object
        // that comes later in the tree still gets a "#" token.
        Collect(const_cast<GameObject&>(original), -1, *t, order, index);

        WriteContext ctx;
        // Appended rather than concatenated: GCC 12 warns falsely about `"#" + std::to_string(n)`.
        auto token = [](char kind, size_t n) {
            std::string out(1, kind);
            out += std::to_string(n);
            return out;
        };
        ctx.pathOf = [&](const GameObject* go) -> std::optional<std::string> {
            if (!go) return std::nullopt;
            if (auto it = index.find(go); it != index.end()) return token('#', static_cast<size_t>(it->second));
            // An outside object met before keeps its number, so several references to it share one
            // entry. The second distinct outside object is written as "@1".
            for (size_t i = 0; i < outside.size(); ++i)
                if (outside[i].get() == go) return token('@', i);
            outside.emplace_back(const_cast<GameObject*>(go));
            return token('@', outside.size() - 1);
        };
        for (size_t k = 0; k < order.size(); ++k) {
            GameObject& go = *order[k];
            Template::Node& n = t->nodes_[k];
            const FieldTarget transform = TransformFields(go);
            n.transform.push_back({WriteFields(*transform.list, transform.object, ctx), 0, 0});
            for (const auto& c : go.components()) {
                // The transform is among the components but was written just above, and the new
                // object brings its own. Components being destroyed are left out of the copy.
                if (c.get() == &go.transform() || c->IsDestroying()) continue;
                const ComponentType* type = ComponentRegistry::Instance().Find(typeid(*c));
                // A component that can't be written stops the copy with an error, rather than
                // being missing from the result.
                if (!type || !type->fields)
                    throw ContentError("cannot copy '" + go.GetPath() + "': its component " + c->TypeName() +
                                       " is not a registered type");
                Template::ComponentSpec componentSpec;
                componentSpec.type = type->name;
                componentSpec.componentType = type;
                componentSpec.fields.push_back({WriteFields(*type->fields, type->fieldTarget(c.get()), ctx), 0, 0});
                // The same rule as in MergeFields: the switch is stored apart only when the type
                // has no "enabled" field that already carries it.
                if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !type->fields->Find("enabled"))
                    componentSpec.enabled = b->enabled();
                n.components.push_back(std::move(componentSpec));
            }
        }
        t->roots_ = {0};
        return t;
    }

private:
    // Walks depth first and keeps three things in step: the object at order[k] is described by
    // nodes_[k] and has index k. Copy depends on this when it fills the nodes and writes "#<k>".
    static void Collect(GameObject& go, int parent, Template& t, std::vector<GameObject*>& order,
                        std::unordered_map<const GameObject*, int>& index) {
        const int k = static_cast<int>(order.size());
        order.push_back(&go);
        index[&go] = k;
        Template::Node n;
        n.name = go.name();
        n.tag = go.tag();
        n.layer = go.layer();
        n.active = go.activeSelf();
        n.ui = typeid(go.transform()) != typeid(Transform);
        n.parent = parent;
        t.nodes_.push_back(std::move(n));
        // The parent is reached by index because the push above may have moved the nodes.
        if (parent >= 0) t.nodes_[parent].children.push_back(k);
        for (int i = 0; i < go.childCount(); ++i) {
            GameObject* child = go.GetChild(i);
            // A child that is being destroyed is left out together with everything below it.
            if (!child->IsDestroying()) Collect(*child, k, t, order, index);
        }
    }
};

// ---- the asset --------------------------------------------------------------------------------------------

namespace {

std::shared_ptr<Template> ReadTemplateFile(const std::filesystem::path& file, std::string_view path) {
    const Json content = ReadContentJson(file, std::string(path) + ".json");
    return Template::FromJson(content, std::string(path));
}

void EnsureTemplateLoader() {
    // A local static is initialized once, even when several threads arrive together, so the loader
    // is registered a single time however often this is called.
    static const bool registered = [] {
        Resources::RegisterLoader<Template>({".json"}, ReadTemplateFile);
        return true;
    }();
    (void)registered;
}

// Content can be loaded before anyone names Template in code (scene sources, the asset check).
const bool g_templateLoader = (EnsureTemplateLoader(), true);

}  // namespace

std::shared_ptr<Template> Template::LoadAsset(std::string_view path) {
    // Needed although g_templateLoader does the same: code in another source file may load a
    // template during static initialization, before that variable is set.
    EnsureTemplateLoader();
    return Resources::Load<Template>(path);
}

// Normalizing here gives the cycle check one spelling per template, whichever way the caller wrote
// the path.
std::shared_ptr<Template> Template::FromJson(const Json& content, std::string resourcePath) {
    return TemplateReader::Build(content, NormalizePath(resourcePath));
}

// Searches below the first root only, so other roots of a scene are not reached. An empty path
// gives that root, and a template without roots gives -1.
int Template::FindNode(std::string_view path) const {
    if (roots_.empty()) return -1;
    return FindNodeBelow(nodes_, roots_.front(), path);
}

// ---- building objects -------------------------------------------------------------------------------------

namespace {

// Thrown by the reference resolver of the asset check for a scene root that is not there; not an error.
struct SkippedReference {};

// Passed as an optional: without it the first root keeps the placement written in the template.
struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// Holds references to the template and the options, so both must outlive Run. Use one instance per
// Run, since components_ and roots_ are appended to and not reset.
class Instantiation {
public:
    // Given the path and the objects built so far, by node.
    using Resolver = std::function<GameObject*(std::string_view path, const std::vector<GameObject*>& objects)>;

    Instantiation(const Template& t, const InstantiateOptions& options, Resolver custom = nullptr)
        : t_(t), options_(options), custom_(std::move(custom)) {}

    std::vector<GameObject*> Run(const std::optional<Pose>& pose) {
        World* world = World::Current();
        if (!world) throw std::logic_error("no world exists: create an engine::World before instantiating");
        const size_t count = t_.nodes().size();
        // All three lists get their full size here and don't grow afterwards, so Create can hold a
        // reference into paths_ while it recurses.
        objects_.assign(count, nullptr);
        paths_.assign(count, {});
        firstComponent_.assign(count, 0);

        world->BeginConstruction();
        try {
            // Creating everything before reading any field lets references point forwards,
            // sideways or up the tree. The pose comes last, because the template's own transform
            // values would otherwise overwrite it.
            for (int r : t_.roots()) Create(r, options_.parent, "");
            ReadFieldsOfAll();
            if (pose && !roots_.empty())
                roots_.front()->transform().SetPositionAndRotation(pose->position, pose->rotation);
        } catch (...) {
            // A failure part way removes every root made so far and closes the construction scope
            // before passing the error on, so the caller is not left with half a tree.
            for (auto& r : roots_) DestroyImmediate(r.get());
            world->EndConstruction(nullptr);
            throw;
        }
        // Each root wakes with the construction scope closed, so objects an Awake creates wake as usual.
        if (roots_.empty()) world->EndConstruction(nullptr);
        for (size_t i = 0; i < roots_.size(); ++i) {
            // The first root uses the scope opened at the top, and each later one opens its own.
            // Three roots give Begin, End(first), Begin, End(second), Begin, End(third).
            if (i > 0) world->BeginConstruction();
            world->EndConstruction(roots_[i].get());
        }
        std::vector<GameObject*> out;
        for (auto& r : roots_) out.push_back(r.get());
        return out;
    }

private:
    void Create(int index, GameObject* parent, const std::string& parentPath) {
        const Template::Node& n = t_.nodes()[index];
        GameObject* go = n.ui ? GameObject::CreateUI(n.name, parent) : GameObject::Create(n.name, parent);
        objects_[index] = go;
        // Decided by the node and not by the `parent` argument, since a root may be placed below
        // an existing object through the options.
        if (n.parent < 0) roots_.emplace_back(go);
        paths_[index] = JoinPath(parentPath, n.name);
        const std::string& path = paths_[index];

        if (n.tag != go->tag()) go->SetTag(n.tag);
        int layer = n.layer;
        if (!n.layerName.empty()) {
            layer = Layers::NameToLayer(n.layerName);
            // Names the file that last set the layer, which may be a nested template and not the
            // one being built.
            if (layer < 0) Fail(t_.file(n.layerFile), path, "field 'layer': unknown layer '" + n.layerName + "'");
        }
        go->SetLayer(layer);
        if (!n.active) go->SetActive(false);

        // components_ is one flat list for all nodes. If node 0 has two components and node 1 has
        // three, they start at 0 and 2, and the third component of node 1 is entry 2 + 2 = 4.
        firstComponent_[index] = components_.size();
        for (const Template::ComponentSpec& componentSpec : n.components) {
            // Uses the type found during reading or copying, and asks the registry by name only
            // when the spec carries none.
            const ComponentType* type = componentSpec.componentType
                                            ? componentSpec.componentType
                                            : ComponentRegistry::Instance().Find(componentSpec.type);
            if (!type) Fail(t_.file(componentSpec.file), path, "unknown component type '" + componentSpec.type + "'");
            components_.push_back({type->add(*go), type});
        }
        // Children come after the loop above, so the entries of one object stay next to each other
        // in components_. ReadFieldsOfAll depends on that.
        for (int c : n.children) Create(c, go, path);
    }

    // After every object exists, so references may point anywhere in the tree.
    void ReadFieldsOfAll() {
        const auto& nodes = t_.nodes();
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Template::Node& n = nodes[i];
            GameObject* go = objects_[i];
            // A node not reached from any root has no object and is passed over.
            if (!go) continue;
            if (!n.transform.empty()) {
                const FieldTarget target = TransformFields(*go);
                for (const auto& g : n.transform)
                    ReadGroup(*target.list, target.object, g, i, n.ui ? "rect" : "transform");
            }
            for (size_t k = 0; k < n.components.size(); ++k) {
                const Template::ComponentSpec& componentSpec = n.components[k];
                auto [component, type] = components_[firstComponent_[i] + k];
                static const FieldList kNoFields;
                const FieldList& list = type->fields ? *type->fields : kNoFields;
                void* target = type->fieldTarget(component);
                // AddGroup leaves each key in a single group, so the order of the groups doesn't
                // decide which value wins.
                for (const auto& g : componentSpec.fields) ReadGroup(list, target, g, i, componentSpec.type);
                if (componentSpec.enabled) {
                    // Content may write "enabled" on any component, and whether it can be switched
                    // is known only now. A component that isn't a Behaviour is refused, even for
                    // the value true.
                    auto* behaviour = dynamic_cast<Behaviour*>(component);
                    if (!behaviour)
                        Fail(t_.file(componentSpec.file), paths_[i],
                             componentSpec.type + ": field 'enabled': " + componentSpec.type +
                                 " cannot be switched off");
                    behaviour->SetEnabled(*componentSpec.enabled);
                }
            }
        }
    }

    void ReadGroup(const FieldList& list, void* target, const Template::FieldGroup& g, size_t node,
                   std::string_view label) {
        ReadContext ctx;
        const int scope = g.scope;
        // Each group resolves from its own scope, so two fields of one component can start from
        // different objects if a nested template and an outer file wrote them.
        ctx.resolveObject = [this, scope](std::string_view path) { return Resolve(path, scope); };
        // Errors name the file that wrote the value, followed by the object's path in the finished
        // tree.
        std::string prefix = t_.file(g.file) + ": " + paths_[node] + ": ";
        prefix += label;
        for (auto it = g.values.begin(); it != g.values.end(); ++it) {
            ctx.where = detail::FieldWhere(prefix, it.key());
            const FieldInfo* field = list.Find(it.key());
            if (!field) ctx.Fail(detail::UnknownFieldMessage(list, label));
            try {
                // A skipped scene reference ends the reading of this one field, and the loop goes
                // on with the next key.
                field->read(target, it.value(), ctx);
            } catch (const SkippedReference&) {
            }
        }
    }

    GameObject* Resolve(std::string_view path, int scope) {
        // Copies bring their own resolver, and their tokens must not be taken for child paths.
        if (custom_) return custom_(path, objects_);
        if (path.empty()) return nullptr;
        if (path == ".") return objects_[scope];
        // A path without a leading slash is looked up below the root of the file part that wrote
        // it, not below the object holding the field.
        if (path.front() != '/') return objects_[scope]->FindChildPath(path);

        path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        // "/Car/Wheel" splits into the root "Car" and the rest "Wheel". For "/Car" the rest is
        // empty.
        const std::string_view below = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        GameObject* root = nullptr;
        // Roots built in this run come before those already in the world, so a tree refers to its
        // own objects even if the scene has a root of the same name.
        for (auto& r : roots_)
            if (r && r->name() == rootName) {
                root = r.get();
                break;
            }
        if (World* world = World::Current(); world && !root) {
            root = world->scenes().activeScene().FindRoot(rootName);
            if (!root) root = world->scenes().persistentScene().FindRoot(rootName);
        }
        GameObject* found = root ? root->FindChildPath(below) : nullptr;
        // Only paths with a leading slash get this far. A relative path that finds nothing is
        // returned as it is, even when skipping is on.
        if (!found && options_.skipMissingSceneReferences) throw SkippedReference{};
        return found;
    }

    const Template& t_;
    const InstantiateOptions& options_;
    Resolver custom_;
    // Objects and paths are indexed by node number, the same numbers that scopes and child lists
    // use.
    std::vector<GameObject*> objects_;
    std::vector<std::string> paths_;
    std::vector<size_t> firstComponent_;
    std::vector<std::pair<Component*, const ComponentType*>> components_;
    std::vector<Ref<GameObject>> roots_;
};

GameObject* InstantiateOne(const Template& tpl, GameObject* parent, const std::optional<Pose>& pose) {
    // A scene can hold any number of roots, while the callers of this function expect one object.
    if (tpl.isScene()) throw ContentError(tpl.fileName() + ": is a scene; scenes are loaded through the scene manager");
    InstantiateOptions options;
    options.parent = parent;
    std::vector<GameObject*> roots = Instantiation(tpl, options).Run(pose);
    return roots.empty() ? nullptr : roots.front();
}

}  // namespace

// Takes scenes as well as single templates and returns the roots in template order. Errors reach
// the caller as exceptions.
std::vector<GameObject*> InstantiateRoots(const Template& tpl, const InstantiateOptions& options) {
    return Instantiation(tpl, options).Run(std::nullopt);
}

GameObject* Instantiate(const Template& tpl, GameObject* parent) {
    return InstantiateOne(tpl, parent, std::nullopt);
}

GameObject* Instantiate(const Template& tpl, Vector3 position, Quaternion rotation, GameObject* parent) {
    return InstantiateOne(tpl, parent, Pose{position, rotation});
}

// Unlike the overloads that take a Template, this one logs a missing or broken template and
// returns null, so callers must check the result.
GameObject* Instantiate(std::string_view resourcePath, GameObject* parent) {
    try {
        std::shared_ptr<Template> tpl = Template::LoadAsset(resourcePath);
        if (!tpl) {
            Log::Error("cannot instantiate '" + std::string(resourcePath) + "': no such template");
            return nullptr;
        }
        return Instantiate(*tpl, parent);
    } catch (const std::exception& e) {
        Log::Error(std::string("cannot instantiate '") + std::string(resourcePath) + "': " + e.what());
        return nullptr;
    }
}

// References between objects of the original subtree lead to their counterparts in the copy, while
// references to anything outside lead to the same objects as before.
GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    std::vector<Ref<GameObject>> outside;
    const std::shared_ptr<Template> copy = TemplateCopier::Copy(original, outside);
    InstantiateOptions options;
    options.parent = parent;
    // "#<node>" is an object of the copy, "@<n>" one outside the original subtree.
    auto resolve = [&outside](std::string_view path, const std::vector<GameObject*>& objects) -> GameObject* {
        // Anything that isn't a mark followed by digits gives null. "#12" is read digit by digit,
        // 1 and then 1 * 10 + 2 = 12, and picks the object built for node 12.
        if (path.size() < 2 || (path.front() != '#' && path.front() != '@')) return nullptr;
        size_t n = 0;
        for (char c : path.substr(1)) {
            if (c < '0' || c > '9') return nullptr;
            n = n * 10 + static_cast<size_t>(c - '0');
        }
        if (path.front() == '#') return n < objects.size() ? objects[n] : nullptr;
        return n < outside.size() ? outside[n].get() : nullptr;
    };
    // Taking the front is valid because Copy gives its template exactly one root. `outside` is
    // declared in this function, so it is still there while the resolver uses it.
    return Instantiation(*copy, options, resolve).Run(std::nullopt).front();
}

}  // namespace engine
