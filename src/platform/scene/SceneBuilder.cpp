/*
 * Turns scene and template data into game objects in three steps: expand, check and build.
 * Expanding reads files and makes a tree of nodes, each with the JSON layers that describe it, its
 * components and the overrides aimed at them. Check tries the values on scratch objects and
 * collects errors; Build creates the real objects and assigns object references last. Add files or
 * a template first, then check, and build only when no error was counted. Two members are shared
 * throughout: where_ gives the place for messages and the scope for references, and mode_ decides
 * what a reference does.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "platform/core/JsonInput.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/scene/ContentPaths.h"
#include "platform/scene/JsonFiles.h"

using nlohmann::json;

namespace scene_detail {

namespace {

// A key added here also needs a branch in CheckNode, or its value passes unchecked, and one in the
// build if it is to have an effect.
constexpr std::array kObjectKeys = {"name", "tag",        "layer",    "active",   "position",         "rotation",
                                    "scale", "components", "children", "prefab", "overrides", "dontDestroyOnLoad"};
constexpr std::array kSceneKeys = {"objects", "prefabs", "include"};

template <std::size_t N>
bool OneOf(const std::array<const char*, N>& keys, std::string_view key) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// Gives null both for a missing key and for data that is not an object, so callers can ask
// unchecked data directly. A key whose value is JSON null still counts as present.
const json* Member(const json& data, const char* key) {
  if (!data.is_object()) return nullptr;
  auto it = data.find(key);
  return it == data.end() ? nullptr : &*it;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// "@Level3/Door" or {"ref": "Level3/Door"}.
bool ParseObjectRef(const json& ref, std::string& path) {
  if (ref.is_string()) {
    const auto& s = ref.get_ref<const std::string&>();
    if (s.empty() || s.front() != '@') return false;
    path = s.substr(1);
    return true;
  }
  if (ref.is_object() && ref.size() == 1) {
    const json* p = Member(ref, "ref");
    if (p && p->is_string()) {
      path = p->get<std::string>();
      return true;
    }
  }
  return false;
}

// "Train1" or {"prefab": "Train1"}.
bool ParsePrefabRef(const json& ref, std::string& name) {
  if (ref.is_string()) {
    name = ref.get<std::string>();
    return !name.empty();
  }
  if (ref.is_object() && ref.size() == 1) {
    const json* p = Member(ref, "prefab");
    if (p && p->is_string()) {
      name = p->get<std::string>();
      return !name.empty();
    }
  }
  return false;
}

// Path parts; "." parts are skipped. False for an empty part ("a//b").
bool SplitPath(std::string_view path, std::vector<std::string_view>& parts) {
  // "a/./b" gives a and b, "." gives no parts and still succeeds, while "", "a/" and "/a" fail on
  // their empty part. The views point into path, so its text must outlive them.
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty()) return false;
    if (part != ".") parts.push_back(part);
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

Node* ChildNamed(const std::vector<std::unique_ptr<Node>>& list, std::string_view name) {
  for (const auto& n : list)
    if (n->name == name) return n.get();
  return nullptr;
}

}  // namespace

// Searches from the last layer back, and the instance's own data is last. If a template has
// "layer": 3 and the instance "layer": 5, the result is 5. scope receives the scope of the layer
// that supplied the value, so errors name the right file.
const json* Node::Value(const char* key, Scope** scope) const {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (const json* v = Member(*it->data, key)) {
      if (scope) *scope = it->scope;
      return v;
    }
  }
  return nullptr;
}

SceneBuilder::~SceneBuilder() { EndCheck(); }

// --- Errors --------------------------------------------------------------------------------------

void SceneBuilder::Error(const std::string& message) {
  // A full message reads like: scenes/Main.json: object "Train/Door", component "Mover", field
  // "speed": and then the text. Each error is counted but only the first kShownErrors are kept, so
  // errorCount_, not the length of errors_, is the true total.
  std::string text = where_.scope ? where_.scope->file : std::string("scene data");
  if (where_.node) text += ": object " + Quote(where_.node->path);
  if (!where_.component.empty()) text += (where_.node ? ", component " : ": component ") + Quote(where_.component);
  if (!where_.field.empty()) text += ", field " + Quote(where_.field);
  text += ": " + message;
  ++errorCount_;
  if (mode_ == Mode::Build) Log::Error("{}", text);  // checked data should never get here
  if (errors_.size() < kShownErrors) errors_.push_back(std::move(text));
}

std::string SceneBuilder::Report() const {
  std::string out = std::to_string(errorCount_) + (errorCount_ == 1 ? " error:" : " errors:");
  for (const std::string& e : errors_) out += "\n  " + e;
  if (errorCount_ > errors_.size()) out += "\n  ... and " + std::to_string(errorCount_ - errors_.size()) + " more";
  return out;
}

// --- Expand --------------------------------------------------------------------------------------

Scope* SceneBuilder::NewScope(std::string key, std::string file, std::shared_ptr<const json> doc,
                              const json* inlinePrefabs, Node* refRoot) {
  // Layers, components and overrides hold raw pointers to scopes and into their JSON. Each scope
  // is allocated on its own, so growth of scopes_ does not move it, and it holds doc so that the
  // JSON stays alive.
  auto s = std::make_unique<Scope>();
  s->key = std::move(key);
  s->file = std::move(file);
  s->doc = std::move(doc);
  s->inlinePrefabs = inlinePrefabs;
  s->refRoot = refRoot;
  scopes_.push_back(std::move(s));
  return scopes_.back().get();
}

void SceneBuilder::AddSceneFile(const std::filesystem::path& path) {
  std::vector<std::string> stack;
  AddFile(path, stack);
}

// Includes are expanded before the file's own objects and into the same list of roots, so
// references reach roots across files, and between equal names the included root is found first.
// includeStack holds the keys of the files now being expanded, outermost first.
void SceneBuilder::AddFile(const std::filesystem::path& path, std::vector<std::string>& includeStack) {
  const std::string key = path.lexically_normal().string();
  std::string error;
  auto doc = JsonFiles::Load(path, error);
  if (!doc) {
    SetError({});
    // The message already names the file.
    ++errorCount_;
    if (errors_.size() < kShownErrors) errors_.push_back(error);
    return;
  }
  const json* prefabs = Member(*doc, "prefabs");
  Scope* scope = NewScope(key, ContentPaths::Display(path), doc, prefabs && prefabs->is_object() ? prefabs : nullptr,
                          nullptr);
  SetError({scope});
  if (!doc->is_object()) {
    Error("expected an object {\"objects\": [...]}, got " + std::string(doc->type_name()));
    return;
  }
  for (const auto& [k, v] : doc->items()) {
    if (!OneOf(kSceneKeys, k)) Error("unknown key " + Quote(k) + " (expected \"objects\", \"prefabs\" or \"include\")");
  }
  if (prefabs) {
    if (!prefabs->is_object()) {
      Error("\"prefabs\" must be an object of named templates, got " + JsonInput::Preview(*prefabs));
    } else {
      for (const auto& [name, data] : prefabs->items()) {
        if (!data.is_object()) {
          Error("template " + Quote(name) + " in \"prefabs\" must be an object");
          continue;
        }
        auto def = std::make_shared<TemplateDef>();
        // The key must be spelt as FindTemplate spells it, because Check compares it with
        // placedTemplates_ to find the templates placed nowhere.
        def->key = key + "#" + name;
        def->fileKey = key;
        def->name = name;
        def->file = scope->file;
        def->doc = doc;
        def->root = &data;
        def->inlinePrefabs = prefabs;
        inlineDefs_.push_back(std::move(def));
      }
    }
  }
  if (const json* include = Member(*doc, "include")) {
    if (!include->is_array()) {
      Error("\"include\" must be an array of scene names, got " + JsonInput::Preview(*include));
    } else {
      includeStack.push_back(key);
      for (const json& entry : *include) {
        SetError({scope});
        if (!entry.is_string() || !ContentPaths::IsSafeName(entry.get<std::string>())) {
          Error("included scene " + JsonInput::Preview(entry) + " is not a plain relative name");
          continue;
        }
        const std::filesystem::path inc = ContentPaths::ScenePath(entry.get<std::string>());
        // Only files still being expanded are on the stack. If A includes B and B includes A, the
        // second A is refused, while a file reached through two separate includes is expanded each
        // time.
        if (std::find(includeStack.begin(), includeStack.end(), inc.lexically_normal().string()) != includeStack.end()) {
          Error("including " + Quote(entry.get<std::string>()) + " makes a cycle of includes");
          continue;
        }
        AddFile(inc, includeStack);
      }
      includeStack.pop_back();
    }
  }
  ExpandList(nullptr, Member(*doc, "objects"), scope, "objects");
}

// Keeps def's key on templateStack_ while its tree is expanded, so an instance of the same
// template anywhere below is caught. No reference is resolved during expansion, which is why
// refRoot can be filled in afterwards.
void SceneBuilder::AddTemplate(const std::shared_ptr<const TemplateDef>& def) {
  isTemplateLoad_ = true;
  // The root's own scope: references inside it start at the root; set once the node exists.
  Scope* scope = NewScope(def->fileKey, def->file, def->doc, def->inlinePrefabs, nullptr);
  templateStack_.push_back(def->key);
  Node* root = Expand(nullptr, *def->root, scope);
  templateStack_.pop_back();
  if (root) scope->refRoot = root;
}

void SceneBuilder::ExpandList(Node* parent, const json* list, Scope* scope, const char* key) {
  if (!list) return;
  if (!list->is_array()) {
    SetError({scope, parent});
    Error(Quote(key) + " must be an array of objects, got " + JsonInput::Preview(*list));
    return;
  }
  // Each level of objects is a level of recursion here and in the check and the build.
  std::size_t depth = 0;
  // A list of roots has depth 0, and the children of a root have depth 1. An empty list at the
  // limit is let through, since it adds no level.
  for (const Node* n = parent; n; n = n->parent) ++depth;
  if (depth >= kMaxObjectDepth && !list->empty()) {
    SetError({scope, parent});
    Error("objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    if (!entry.is_object()) {
      SetError({scope, parent});
      Error("entry " + std::to_string(i) + " of " + Quote(key) + " must be an object, got " + JsonInput::Preview(entry));
      continue;
    }
    Expand(parent, entry, scope);
  }
}

// Makes one node from the object's own data and the templates it is an instance of, then expands
// its children. The node joins the tree even when its template cannot be found, so the rest of its
// data is still checked and paths through it still resolve.
Node* SceneBuilder::Expand(Node* parent, const json& data, Scope* scope) {
  auto owned = std::make_unique<Node>();
  Node* node = owned.get();
  node->parent = parent;
  (parent ? parent->children : roots_).push_back(std::move(owned));

  // Follow the chain of templates: an instance's template may itself be an instance of another.
  struct Pending {
    Scope* scope;
    std::string message;
  };
  // Error prints the node's path, which depends on its name, and the name is known only once the
  // whole chain is read. Problems wait here until then.
  std::vector<Pending> problems;
  std::vector<Layer> chain{{&data, scope}};
  std::size_t pushed = 0;
  for (;;) {
    // The push_back at the end of the loop may move the layers, so top must not be used after it.
    const Layer& top = chain.back();
    const json* prefab = Member(*top.data, "prefab");
    if (!prefab) break;
    if (!prefab->is_string()) {
      problems.push_back({top.scope, "\"prefab\" must be a template name, got " + JsonInput::Preview(*prefab)});
      break;
    }
    const std::string name = prefab->get<std::string>();
    std::string error;
    // The name is looked up from the layer that uses it, so a template's own "prefab" is sought
    // from that template's file and not from the scene that places it.
    auto def = FindTemplate(top.scope, name, error);
    if (!def) {
      problems.push_back({top.scope, error});
      break;
    }
    if (std::find(templateStack_.begin(), templateStack_.end(), def->key) != templateStack_.end()) {
      problems.push_back({top.scope, "template " + Quote(name) + " contains an instance of itself"});
      break;
    }
    // The keys stay on the stack until the children are expanded. That catches a template with an
    // instance of itself among its descendants as well as a chain that leads back to its start.
    templateStack_.push_back(def->key);
    ++pushed;
    placedTemplates_.insert(def->key);
    chain.push_back({def->root, NewScope(def->fileKey, def->file, def->doc, def->inlinePrefabs, node)});
  }
  // chain runs from the instance to the innermost template, layers the other way. For an instance
  // of B, itself an instance of A, layers holds A, B, instance.
  node->layers.assign(chain.rbegin(), chain.rend());

  // An instance without a name anywhere is named after its template.
  const json* name = node->Value("name");
  const json* prefab = Member(data, "prefab");
  node->name = name && name->is_string()         ? name->get<std::string>()
               : prefab && prefab->is_string() ? prefab->get<std::string>()
                                               : "GameObject";
  node->path = parent ? parent->path + "/" + node->name : node->name;
  for (const Pending& p : problems) {
    SetError({p.scope, node});
    Error(p.message);
  }

  for (const Layer& layer : node->layers) {
    // Components add up across layers instead of replacing each other, the innermost template's
    // first. Overrides store a position in this list, so it must not be reordered afterwards.
    if (const json* list = Member(*layer.data, "components"); list && list->is_array())
      for (const json& c : *list) node->components.push_back({&c, layer.scope});
  }
  for (const Layer& layer : node->layers) ExpandList(node, Member(*layer.data, "children"), layer.scope, "children");
  // Has to follow the loops above, since overrides look up components and children. Children have
  // already attached their own overrides, and inner layers go before outer ones, so the outermost
  // override of a field comes last and wins in BuildNode.
  for (const Layer& layer : node->layers) AttachOverrides(*node, layer);

  for (std::size_t i = 0; i < pushed; ++i) templateStack_.pop_back();
  return node;
}

void SceneBuilder::AttachOverrides(Node& instance, const Layer& layer) {
  const json* overrides = Member(*layer.data, "overrides");
  if (!overrides || !Member(*layer.data, "prefab")) return;  // the check reports misplaced overrides
  SetError({layer.scope, &instance, "", "overrides"});
  if (!overrides->is_object()) {
    Error("expected an object {\"Path/ComponentType\": {\"field\": value}}, got " + JsonInput::Preview(*overrides));
    return;
  }
  for (const auto& [key, fields] : overrides->items()) {
    // "Body/Door/Mover" splits into the object "Body/Door" and the type "Mover"; "Mover" alone
    // aims at the instance's own object.
    const std::size_t slash = key.rfind('/');
    const std::string objectPath = slash == std::string::npos ? std::string() : key.substr(0, slash);
    const std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
    Node* target = objectPath.empty() ? &instance : FindBelow(instance, objectPath);
    if (!target) {
      Error("override " + Quote(key) + ": the instance has no object " + Quote(objectPath));
      continue;
    }
    // The list's size means "not found". The search stops at the first component of the type, so
    // overrides reach that one when an object has several.
    std::size_t index = target->components.size();
    for (std::size_t i = 0; i < target->components.size(); ++i) {
      const json* t = Member(*target->components[i].data, "type");
      if (t && t->is_string() && t->get<std::string>() == type) {
        index = i;
        break;
      }
    }
    if (index == target->components.size()) {
      Error("override " + Quote(key) + ": object " + Quote(target->path) + " has no component " + Quote(type));
      continue;
    }
    if (!fields.is_object()) {
      Error("override " + Quote(key) + ": expected an object of field values, got " + JsonInput::Preview(fields));
      continue;
    }
    target->overrides.push_back({index, &fields, layer.scope});
  }
}

Node* SceneBuilder::FindBelow(Node& from, std::string_view path) const {
  std::vector<std::string_view> parts;
  if (!SplitPath(path, parts)) return nullptr;
  Node* cur = &from;
  for (std::string_view part : parts) {
    cur = ChildNamed(cur->children, part);
    if (!cur) return nullptr;
  }
  return cur;
}

Node* SceneBuilder::FindPath(const Scope* scope, std::string_view path) const {
  // Inside a template paths start at the instance's root, which an empty path or "." names. In
  // scene data the first part must name a root object, so those two give null.
  if (scope && scope->refRoot) {
    if (path.empty() || path == ".") return scope->refRoot;
    return FindBelow(*scope->refRoot, path);
  }
  std::vector<std::string_view> parts;
  if (!SplitPath(path, parts) || parts.empty()) return nullptr;
  // The index is made at the first lookup and then reused, so all roots have to be added before
  // references are checked or built.
  if (rootIndex_.empty()) {
    // Large scenes have hundreds of roots and thousands of references into them.
    for (const auto& r : roots_) rootIndex_.emplace(r->name, r.get());  // the first of a name wins
  }
  auto it = rootIndex_.find(parts.front());
  Node* cur = it == rootIndex_.end() ? nullptr : it->second;
  for (std::size_t i = 1; cur && i < parts.size(); ++i) cur = ChildNamed(cur->children, parts[i]);
  return cur;
}

// --- Check ---------------------------------------------------------------------------------------

template <class F>
void SceneBuilder::ForEachNode(F&& f) {
  // An explicit stack, filled in reverse, visits each parent before its children and siblings in
  // list order, so the errors follow the order of the tree.
  std::vector<Node*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    f(*n);
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
  }
}

// Errors found while expanding are in errorCount_ already, so the result covers both steps. The
// scratch objects are gone and mode_ is back to Expand on return.
bool SceneBuilder::Check() {
  mode_ = Mode::Check;
  ForEachNode([this](Node& n) { CheckNode(n); });
  // Templates written in a scene but placed nowhere are checked on their own, so a mistake in one
  // shows up before a field or a later Instantiate first asks for it.
  for (const auto& def : inlineDefs_) {
    if (placedTemplates_.count(def->key)) continue;
    std::string summary;
    std::vector<std::string> errors;
    if (CheckedPrefab(def, summary, &errors)) continue;
    for (std::string& e : errors) {
      ++errorCount_;
      if (errors_.size() < kShownErrors) errors_.push_back(std::move(e));
    }
  }
  EndCheck();
  mode_ = Mode::Expand;
  return errorCount_ == 0;
}

// Goes through each layer by itself, so a bad value in a template is reported even when the
// instance replaces it. The values land in locals that are thrown away; the call to Read is made
// for the errors it reports.
void SceneBuilder::CheckNode(Node& node) {
  for (const Layer& layer : node.layers) {
    const bool instance = Member(*layer.data, "prefab") != nullptr;
    for (const auto& [key, value] : layer.data->items()) {
      SetError({layer.scope, &node});
      if (!OneOf(kObjectKeys, key)) {
        Error("unknown key " + Quote(key));
        continue;
      }
      SetError({layer.scope, &node, "", key});
      if (key == "name" || key == "tag") {
        std::string s;
        FieldCodec<std::string>::Read(value, *this, s);
      } else if (key == "layer") {
        int l = 0;
        // A value the codec refused has its error already; comparing the counts keeps the range
        // message from being added to it. 31 passes and 32 gives the range error.
        const std::size_t before = errorCount_;
        FieldCodec<int>::Read(value, *this, l);
        if (errorCount_ == before && (l < 0 || l > 31)) Error("a layer is 0 to 31, got " + JsonInput::Preview(value));
      } else if (key == "active") {
        bool b = true;
        FieldCodec<bool>::Read(value, *this, b);
      } else if (key == "dontDestroyOnLoad") {
        bool b = false;
        FieldCodec<bool>::Read(value, *this, b);
        if (node.parent) Error("only root objects can survive scene loads");
      } else if (key == "position" || key == "scale") {
        glm::vec3 v{};
        FieldCodec<glm::vec3>::Read(value, *this, v);
      } else if (key == "rotation") {
        glm::quat q{};
        FieldCodec<glm::quat>::Read(value, *this, q);
      } else if (key == "components") {
        if (!value.is_array()) Error("expected an array of components, got " + JsonInput::Preview(value));
      } else if (key == "overrides") {
        if (!instance) Error("only a template instance (an object with \"prefab\") has overrides");
      }
      // "children" and "prefab" were checked while expanding.
    }
  }
  for (std::size_t i = 0; i < node.components.size(); ++i) CheckComponent(node, i);
}

void SceneBuilder::CheckComponent(Node& node, std::size_t index) {
  const ComponentSpec& spec = node.components[index];
  SetError({spec.scope, &node});
  if (!spec.data->is_object()) {
    Error("component entry " + std::to_string(index) + " must be an object, got " + JsonInput::Preview(*spec.data));
    return;
  }
  const json* type = Member(*spec.data, "type");
  if (!type || !type->is_string()) {
    Error("component entry " + std::to_string(index) + " has no \"type\" name");
    return;
  }
  const std::string typeName = type->get<std::string>();
  const TypeInfo* info = ComponentRegistry::Get().Find(typeName);
  if (!info) {
    Error("unknown component type " + Quote(typeName));
    return;
  }
  if (!info->create) {
    Error("component type " + Quote(typeName) + " cannot be created from scene data");
    return;
  }
  CheckFields(*info, *spec.data, spec.scope, node, typeName);
  // Overrides are checked against the same type as the component's own fields, but in the scope
  // they were written in, because references in them are resolved from there.
  for (const Override& o : node.overrides)
    if (o.component == index) CheckFields(*info, *o.fields, o.scope, node, typeName);
}

void SceneBuilder::CheckFields(const TypeInfo& info, const json& fields, Scope* scope, const Node& node,
                               const std::string& type) {
  for (const auto& [key, value] : fields.items()) {
    if (key == "type") continue;
    SetError({scope, &node, type, key});
    if (key == "enabled") {
      bool b = true;
      FieldCodec<bool>::Read(value, *this, b);
      continue;
    }
    const FieldInfo* field = info.FindField(key);
    if (!field) {
      // The message names the field itself, so the place is set again without it.
      SetError({scope, &node, type});
      Error("unknown field " + Quote(key));
      continue;
    }
    // A converter that trips over a value it did not expect is that value's error, not the end
    // of the program; the build never runs converters on data the check did not pass.
    try {
      field->set(*Probe(info), value, *this);
    } catch (const json::exception& e) {
      Error(std::string("cannot read the value: ") + e.what());
    }
  }
}

GameObject* SceneBuilder::Scratch() {
  if (GameObject* g = scratch_.get()) return g;
  // Inactive, so nothing made on it is ever awoken; destroyed when the check ends.
  GameObject* g = Engine::Get().CreateObject("(scene check)");
  g->SetActive(false);
  scratch_ = g;
  return g;
}

// One component per type serves the whole check, so a setter runs on whatever earlier values left
// there.
Component* SceneBuilder::Probe(const TypeInfo& info) {
  auto it = probes_.find(&info);
  if (it != probes_.end()) return it->second;
  Component* c = info.create(*Scratch());
  probes_.emplace(&info, c);
  return c;
}

// Makes an object with the node's component types but without their field values, so that
// assigning a reference can find a component on its target. It hangs below the scratch object and
// is made once per check, however many references lead to the node.
GameObject* SceneBuilder::ShadowOf(Node& node) {
  if (node.shadow) return node.shadow;
  GameObject* g = Engine::Get().CreateObject(node.name, &Scratch()->transform());
  for (const ComponentSpec& spec : node.components) {
    const json* type = Member(*spec.data, "type");
    const TypeInfo* info = type && type->is_string() ? ComponentRegistry::Get().Find(type->get<std::string>()) : nullptr;
    if (info && info->create) info->create(*g);
  }
  node.shadow = g;
  shadowed_.push_back(&node);
  return g;
}

// Nodes outlive the check, so their shadow pointers must be reset. Probes and shadows were made on
// or below the scratch object and are given up with it. A second call finds nothing to do, which
// lets the destructor call this after a finished Check.
void SceneBuilder::EndCheck() {
  for (Node* n : shadowed_) n->shadow = nullptr;
  shadowed_.clear();
  probes_.clear();
  if (GameObject* g = scratch_.get()) Engine::Get().Destroy(g);
  scratch_ = nullptr;
}

// --- References ----------------------------------------------------------------------------------

void SceneBuilder::ResolveObject(const json& ref, std::function<void(GameObject*)> assign) {
  // The check calls assign at once with the target's shadow, so an unsuitable target shows up
  // there. The build only records the call, because the target may not be created yet, and stores
  // where_ with it so that a message from assign still names its own field.
  if (mode_ == Mode::Expand) return;
  std::string path;
  if (!ParseObjectRef(ref, path)) {
    Error("expected an object reference \"@Path/To/Object\" or {\"ref\": \"Path/To/Object\"}, got " + JsonInput::Preview(ref));
    return;
  }
  Node* target = FindPath(where_.scope, path);
  if (!target) {
    const bool inTemplate = where_.scope && where_.scope->refRoot;
    Error("no object at " + Quote(path) + (inTemplate ? " below the template's root" : " in the scene"));
    return;
  }
  if (mode_ == Mode::Check) {
    assign(ShadowOf(*target));
  } else {
    deferred_.push_back({target, std::move(assign), where_});
  }
}

std::shared_ptr<Prefab> SceneBuilder::ResolvePrefab(const json& ref) {
  if (mode_ == Mode::Expand) return nullptr;
  std::string name;
  if (!ParsePrefabRef(ref, name)) {
    Error("expected a template reference {\"prefab\": \"Name\"}, got " + JsonInput::Preview(ref));
    return nullptr;
  }
  std::string error;
  // The lookup starts from the scope being read, so a template written in the same file is
  // preferred to a prefab file of that name. CheckedPrefab remembers its outcome, so asking again
  // in the build does not repeat the check.
  auto def = FindTemplate(where_.scope, name, error);
  if (!def) {
    Error(error);
    return nullptr;
  }
  auto prefab = CheckedPrefab(def, error);
  if (!prefab) Error(error);
  return prefab;
}

// --- Build ---------------------------------------------------------------------------------------

std::vector<GameObject*> SceneBuilder::Build(Transform* parent) {
  // Needs data that passed Check, since BuildNode reads a component's "type" without testing it.
  // All nodes are created before the first deferred reference is assigned, so references may point
  // forwards, backwards or in circles, and both steps stay inside one engine batch.
  mode_ = Mode::Build;
  Engine& engine = Engine::Get();
  engine.BeginBatch();
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (auto& root : roots_) roots.push_back(BuildNode(*root, parent));
  // Every object of the load exists now.
  for (Deferred& d : deferred_) {
    where_ = d.where;
    d.assign(d.target->object);
  }
  deferred_.clear();
  // Below a given parent the new objects are not roots, so the flag is left unread.
  if (!parent) {
    for (auto& root : roots_) {
      const json* survive = root->Value("dontDestroyOnLoad");
      if (survive && survive->is_boolean() && survive->get<bool>()) engine.DontDestroyOnLoad(root->object);
    }
  }
  engine.EndBatch();
  mode_ = Mode::Expand;
  return roots;
}

GameObject* SceneBuilder::BuildNode(Node& node, Transform* parent) {
  GameObject* g = Engine::Get().CreateObject(node.name, parent);
  // Deferred references read this pointer once the whole tree is built, so each node must record
  // its object.
  node.object = g;
  Scope* scope = nullptr;
  if (const json* v = node.Value("tag", &scope)) {
    SetError({scope, &node, "", "tag"});
    FieldCodec<std::string>::Read(*v, *this, g->tag);
  }
  if (const json* v = node.Value("layer", &scope)) {
    SetError({scope, &node, "", "layer"});
    FieldCodec<int>::Read(*v, *this, g->layer);
  }
  Transform& t = g->transform();
  if (const json* v = node.Value("position", &scope)) {
    SetError({scope, &node, "", "position"});
    glm::vec3 p = t.LocalPosition();
    FieldCodec<glm::vec3>::Read(*v, *this, p);
    t.SetLocalPosition(p);
  }
  if (const json* v = node.Value("rotation", &scope)) {
    SetError({scope, &node, "", "rotation"});
    glm::quat q = t.LocalRotation();
    FieldCodec<glm::quat>::Read(*v, *this, q);
    t.SetLocalRotation(q);
  }
  if (const json* v = node.Value("scale", &scope)) {
    SetError({scope, &node, "", "scale"});
    glm::vec3 s = t.LocalScale();
    FieldCodec<glm::vec3>::Read(*v, *this, s);
    t.SetLocalScale(s);
  }
  if (const json* v = node.Value("active", &scope)) {
    SetError({scope, &node, "", "active"});
    bool active = true;
    FieldCodec<bool>::Read(*v, *this, active);
    if (!active) g->SetActive(false);
  }

  for (std::size_t i = 0; i < node.components.size(); ++i) {
    const ComponentSpec& spec = node.components[i];
    const std::string type = (*spec.data)["type"].get<std::string>();
    const TypeInfo* info = ComponentRegistry::Get().Find(type);
    if (!info || !info->create) continue;  // only checked data is built; the check named it
    Component* c = info->create(*g);
    // Each field is set once, to its last value (the template's, unless an override replaces it),
    // so no reference waiting to be resolved points into a value that was replaced.
    std::map<std::string, std::pair<const json*, Scope*>> values;
    for (const auto& [key, value] : spec.data->items())
      if (key != "type") values[key] = {&value, spec.scope};
    // Later overrides replace earlier ones, and both replace the component's own data. With
    // "speed": 3 on the component, 4 in an inner override and 5 in an outer one, the setter runs
    // once, with 5. The scope is kept with the value, so a reference resolves from where it was
    // written.
    for (const Override& o : node.overrides)
      if (o.component == i)
        for (const auto& [key, value] : o.fields->items()) values[key] = {&value, o.scope};
    bool enabled = true;
    // The map is sorted by name, so fields are set in that order and not in the order of the file.
    for (const auto& [key, entry] : values) {
      SetError({entry.second, &node, type, key});
      if (key == "enabled") {
        FieldCodec<bool>::Read(*entry.first, *this, enabled);
      } else if (const FieldInfo* field = info->FindField(key)) {
        field->set(*c, *entry.first, *this);
      }
    }
    // Applied after the loop, so the component is switched off only once its fields are set.
    if (!enabled) c->SetEnabled(false);
  }
  for (auto& child : node.children) BuildNode(*child, &g->transform());
  return g;
}

}  // namespace scene_detail
