#include "engine/content/TemplateBuilder.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentValue.h"

namespace engine {

struct TemplateBuilder::Node {
  struct Field {
    PreparedField field;
    const Node* anchor = nullptr;  // root of the file the value was written in
  };
  struct Component {
    const ComponentType* type = nullptr;
    std::vector<Field> fields;
    std::string copiedFrom;  // see PreparedComponent
    std::string copiedFromPath;
  };

  std::string name;
  Vec3 position{0.0f};
  Quat rotation = QuatIdentity();
  Vec3 scale{1.0f};
  bool active = true;
  std::vector<Component> components;
  std::vector<std::unique_ptr<Node>> children;

  Node* FindChild(const std::string& childName) const {
    for (const auto& child : children)
      if (child->name == childName) return child.get();
    return nullptr;
  }
};

struct TemplateBuilder::Entry {
  enum class State { Unbuilt, Building, Built };
  std::string name;
  std::string file;
  const Json* json = nullptr;
  bool scene = false;
  State state = State::Unbuilt;
  // Its extends chain ends in a file that could not be read or a template that does not
  // exist: it is not built, and what names it gets no problem of its own.
  bool incomplete = false;
  std::unique_ptr<Node> root;
  // The templates its file extends, anywhere in its tree, in file order.
  std::vector<std::string> bases;
  // Templates in its longest chain of extends, itself included.
  std::size_t chain = 1;
  // Its file changes only values of its base's root behaviours: it shares the rest of
  // the base (Template's second constructor), and `root` holds only those changes.
  Entry* sharesWith = nullptr;
  // Another file extends it: it is built whole, for them to copy.
  bool extended = false;
};

struct TemplateBuilder::Context {
  Entry& entry;
};

namespace {

std::string ChildPath(const std::string& parent, const std::string& child) {
  return parent.empty() ? child : parent + "/" + child;
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Every "extends" name in a file's object descriptions: its root (or the scene's
// objects) and their children, at any depth. Walked with a stack of its own.
std::vector<std::string> ExtendedNames(const Json& json, bool scene) {
  std::vector<std::string> names;
  std::vector<const Json*> pending;
  auto pushChildren = [&pending](const Json& object, const char* key) {
    const auto list = object.find(key);
    if (list == object.end() || !list->is_array()) return;
    for (auto it = list->rbegin(); it != list->rend(); ++it) pending.push_back(&*it);
  };
  if (!json.is_object()) return names;
  if (scene)
    pushChildren(json, "objects");
  else
    pending.push_back(&json);
  while (!pending.empty()) {
    const Json& object = *pending.back();
    pending.pop_back();
    if (!object.is_object()) continue;
    if (const auto extends = object.find("extends"); extends != object.end() && extends->is_string())
      names.push_back(extends->get<std::string>());
    pushChildren(object, "children");
  }
  return names;
}

// Levels of objects from the root down (1 for a root alone), walked with a stack.
int TreeDepth(const TemplateBuilder::Node& root) {
  int deepest = 0;
  std::vector<std::pair<const TemplateBuilder::Node*, int>> pending{{&root, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (const auto& child : node->children) pending.emplace_back(child.get(), depth + 1);
  }
  return deepest;
}

}  // namespace

TemplateBuilder::TemplateBuilder(const ComponentRegistry& registry, std::vector<ContentProblem>& problems)
    : registry_(registry), problems_(problems) {}

TemplateBuilder::~TemplateBuilder() = default;

void TemplateBuilder::AddTemplate(std::string name, std::string file, const Json* json) {
  auto entry = std::make_unique<Entry>();
  entry->name = std::move(name);
  entry->file = std::move(file);
  entry->json = json;
  entries_.push_back(std::move(entry));
}

void TemplateBuilder::AddScene(std::string file, const Json* json) {
  auto entry = std::make_unique<Entry>();
  entry->file = std::move(file);
  entry->json = json;
  entry->scene = true;
  entries_.push_back(std::move(entry));
}

void TemplateBuilder::Problem(const std::string& file, const std::string& object, const std::string& field,
                              std::string message) {
  problems_.push_back({file, object, field, std::move(message)});
}

TemplateBuilder::Entry* TemplateBuilder::FindEntry(const std::string& name) {
  const auto found = byName_.find(name);
  return found != byName_.end() && !found->second->scene ? found->second : nullptr;
}

void TemplateBuilder::BuildWithBases(Entry& start) {
  // Depth first with a stack of our own: an entry is built once every template it
  // extends is, so building never recurses from one file into another. An entry on
  // the stack is Building; meeting it again is a loop, which RequireBase reports.
  std::vector<Entry*> stack{&start};
  start.state = Entry::State::Building;
  while (!stack.empty()) {
    Entry& entry = *stack.back();
    Entry* pending = nullptr;
    for (const std::string& name : entry.bases)
      if (Entry* base = FindEntry(name); base != nullptr && base->state == Entry::State::Unbuilt) {
        pending = base;
        break;
      }
    if (pending != nullptr) {
      pending->state = Entry::State::Building;
      stack.push_back(pending);
      continue;
    }
    stack.pop_back();
    // Its chain: itself and the longest chain of what it extends. Past the limit it is
    // left unbuilt, and what is built on it says nothing more.
    bool baseIncomplete = false;
    for (const std::string& name : entry.bases)
      if (const Entry* base = FindEntry(name); base != nullptr && base->state == Entry::State::Built) {
        entry.chain = std::max(entry.chain, base->chain + 1);
        baseIncomplete = baseIncomplete || base->incomplete;
      }
    if (entry.chain > kMaxExtendsChain && !baseIncomplete) {
      Problem(entry.file, "", "extends",
              "more than " + std::to_string(kMaxExtendsChain) + " templates in a chain of extends");
      entry.incomplete = true;
      entry.state = Entry::State::Built;
      continue;
    }
    BuildEntry(entry);
  }
}

void TemplateBuilder::BuildAll() {
  for (auto& entry : entries_) {
    byName_.emplace(entry->scene ? std::string() : entry->name, entry.get());
    if (entry->json != nullptr) entry->bases = ExtendedNames(*entry->json, entry->scene);
  }
  for (auto& entry : entries_)
    for (const std::string& name : entry->bases)
      if (Entry* base = FindEntry(name)) base->extended = true;
  for (auto& entry : entries_)
    if (entry->state == Entry::State::Unbuilt) BuildWithBases(*entry);
  for (auto& entry : entries_) {
    if (!entry->root || entry->incomplete || entry->sharesWith != nullptr) continue;
    std::unique_ptr<Template> built = Flatten(*entry);
    if (entry->scene)
      scene_ = std::move(built);
    else
      templates_[entry->name] = std::move(built);
  }
  // Those that share their base's objects, once every base is flattened.
  for (auto& entry : entries_) {
    if (!entry->root || entry->incomplete || entry->sharesWith == nullptr) continue;
    const auto base = templates_.find(entry->sharesWith->name);
    if (base == templates_.end() || base->second->Objects().empty()) continue;
    std::vector<PreparedComponent> changes;
    for (Node::Component& written : entry->root->components) {
      PreparedComponent& change = changes.emplace_back();
      change.type = written.type;
      for (Node::Field& field : written.fields) change.fields.push_back(std::move(field.field));
    }
    templates_[entry->name] = std::make_unique<Template>(entry->name, entry->file, *base->second, std::move(changes));
  }
}

bool TemplateBuilder::CanShareBase(const Entry& entry) const {
  // Only a root that extends a template, with nothing but component values of its own.
  const Json& json = *entry.json;
  if (!share_ || entry.scene || entry.extended || !json.is_object()) return false;
  for (const auto& [key, value] : json.items())
    if (key != "extends" && key != "comment" && key != "components") return false;
  const auto extends = json.find("extends");
  const auto components = json.find("components");
  if (extends == json.end() || !extends->is_string() || components == json.end() || !components->is_object())
    return false;
  const auto found = byName_.find(extends->get<std::string>());
  const Entry* base = found != byName_.end() && !found->second->scene ? found->second : nullptr;
  if (base == nullptr || base->state != Entry::State::Built || base->incomplete || !base->root) return false;
  // Each a behaviour the base's root carries, its fields known and none an object
  // reference: the load's merge of looks reads neither behaviours' values nor anything
  // but object references, so the base's merged objects are this template's too.
  for (const auto& [typeName, fields] : components->items()) {
    const ComponentType* type = registry_.Find(typeName);
    if (type == nullptr || !type->IsBehaviour() || !fields.is_object()) return false;
    const bool onBase = std::any_of(base->root->components.begin(), base->root->components.end(),
                                    [type](const Node::Component& c) { return c.type == type; });
    if (!onBase) return false;
    for (const auto& [fieldName, value] : fields.items()) {
      const FieldDesc* desc = type->FindField(fieldName);
      if (desc == nullptr || desc->GetKind() == FieldDesc::Kind::ObjectRef) return false;
    }
  }
  return true;
}

void TemplateBuilder::BuildEntry(Entry& entry) {
  entry.state = Entry::State::Building;
  const Context context{entry};
  if (entry.json == nullptr) {
    entry.incomplete = true;
    entry.state = Entry::State::Built;
    return;
  }
  const Json& json = *entry.json;
  if (!json.is_object()) {
    Problem(entry.file, "", "", entry.scene ? "expected {\"objects\": [...]}" : "expected an object description");
  } else if (entry.scene) {
    // The scene is a nameless root whose children are the scene's root objects.
    auto root = std::make_unique<Node>();
    for (const auto& [key, value] : json.items()) {
      if (key == "objects") {
        if (!value.is_array())
          Problem(entry.file, "", "objects", "expected an array of object descriptions");
        else
          ApplyChildren(*root, value, context, root.get(), "");
      } else if (key != "comment") {
        Problem(entry.file, "", key, "unknown key (a scene has \"objects\")");
      }
    }
    entry.root = std::move(root);
  } else if (CanShareBase(entry)) {
    // The same reading of its values as laying them over a copy of the base, with the
    // same problems, into a root that holds them alone.
    entry.sharesWith = byName_.at(json["extends"].get<std::string>());
    entry.root = std::make_unique<Node>();
    entry.root->name = entry.name;
    ApplyComponents(*entry.root, json["components"], context, entry.root.get(), "");
    entry.state = Entry::State::Built;
    return;
  } else {
    entry.root = BuildObject(json, context, nullptr, "");
    // A template's root is named after the template unless its file names it.
    if (!json.contains("name")) entry.root->name = entry.name;
  }
  if (entry.root && TreeDepth(*entry.root) > kMaxObjectDepth + (entry.scene ? 1 : 0)) {
    // Templates copied into children can stack trees on trees; copying and flattening
    // walk them, so their depth is bounded.
    Problem(entry.file, "", "",
            "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep (with what extends brings)");
    entry.incomplete = true;
  }
  entry.state = Entry::State::Built;
}

const TemplateBuilder::Node* TemplateBuilder::RequireBase(const std::string& name, const Context& context,
                                                          const std::string& path) {
  Entry* base = FindEntry(name);
  if (base == nullptr) {
    Problem(context.entry.file, path, "extends", "no template named '" + name + "'");
  } else if (base->state == Entry::State::Building) {
    Problem(context.entry.file, path, "extends", "'" + name + "' extends itself (through a chain of extends)");
  } else {
    if (base->state == Entry::State::Unbuilt) BuildWithBases(*base);
    if (!base->incomplete) return base->root.get();
  }
  context.entry.incomplete = true;
  return nullptr;
}

std::vector<std::string> TemplateBuilder::IncompleteNames() const {
  std::vector<std::string> names;
  for (const auto& entry : entries_)
    if (entry->incomplete && !entry->scene) names.push_back(entry->name);
  return names;
}

namespace {

// Deep copy of a node tree; value anchors inside it move to the copies. Its components
// note that they come from template `base`, at `path` below its root.
std::unique_ptr<TemplateBuilder::Node> CopyTree(
    const TemplateBuilder::Node& from, const std::string& base, const std::string& path,
    std::unordered_map<const TemplateBuilder::Node*, TemplateBuilder::Node*>& copies);

}  // namespace

std::unique_ptr<TemplateBuilder::Node> TemplateBuilder::BuildObject(const Json& json, const Context& context,
                                                                    Node* fileRoot, const std::string& path) {
  std::unique_ptr<Node> node;
  if (json.is_object() && json.contains("extends")) {
    const Json& extends = json["extends"];
    if (!extends.is_string()) {
      Problem(context.entry.file, path, "extends", "expected a template name");
    } else if (const Node* base = RequireBase(extends.get<std::string>(), context, path)) {
      std::unordered_map<const Node*, Node*> copies;
      node = CopyTree(*base, extends.get<std::string>(), "", copies);
      for (auto& [original, copy] : copies)
        for (auto& component : copy->components)
          for (auto& field : component.fields)
            if (auto it = copies.find(field.anchor); it != copies.end()) field.anchor = it->second;
    }
  }
  if (!node) node = std::make_unique<Node>();
  if (!json.is_object()) {
    Problem(context.entry.file, path, "", "expected an object description");
    return node;
  }
  ApplyObject(*node, json, context, fileRoot != nullptr ? fileRoot : node.get(), path);
  return node;
}

void TemplateBuilder::ApplyObject(Node& node, const Json& json, const Context& context, Node* anchor,
                                  const std::string& path) {
  const std::string& file = context.entry.file;
  for (const auto& [key, value] : json.items()) {
    if (key == "extends" || key == "comment") continue;
    if (key == "name") {
      if (!value.is_string() || value.get<std::string>().empty() ||
          value.get<std::string>().find('/') != std::string::npos)
        Problem(file, path, key, "expected a name without '/'");
      else
        node.name = value.get<std::string>();
    } else if (key == "position") {
      if (!ContentValue<Vec3>::Read(value, node.position)) Problem(file, path, key, "expected [x, y, z]");
    } else if (key == "rotation") {
      if (!ContentValue<Quat>::Read(value, node.rotation))
        Problem(file, path, key, "expected Euler angles [x, y, z] in degrees");
    } else if (key == "scale") {
      float uniform = 1.0f;
      if (ContentValue<float>::Read(value, uniform))
        node.scale = Vec3(uniform);
      else if (!ContentValue<Vec3>::Read(value, node.scale))
        Problem(file, path, key, "expected [x, y, z] or a number");
    } else if (key == "active") {
      if (!ContentValue<bool>::Read(value, node.active)) Problem(file, path, key, "expected true or false");
    } else if (key == "components") {
      ApplyComponents(node, value, context, anchor, path);
    } else if (key == "children") {
      if (!value.is_array())
        Problem(file, path, key, "expected an array of object descriptions");
      else
        ApplyChildren(node, value, context, anchor, path);
    } else {
      Problem(file, path, key,
              "unknown key (an object has name, extends, position, rotation, scale, active, components, children)");
    }
  }
}

void TemplateBuilder::ApplyComponents(Node& node, const Json& json, const Context& context, Node* anchor,
                                      const std::string& path) {
  const std::string& file = context.entry.file;
  if (!json.is_object()) {
    Problem(file, path, "components", "expected an object of component type names");
    return;
  }
  for (const auto& [typeName, fields] : json.items()) {
    const ComponentType* type = registry_.Find(typeName);
    if (type == nullptr) {
      Problem(file, path, typeName, "unknown component type");
      continue;
    }
    if (!fields.is_object()) {
      Problem(file, path, typeName, "expected an object of field values");
      continue;
    }
    Node::Component* component = nullptr;
    for (auto& existing : node.components)
      if (existing.type == type) component = &existing;
    if (component == nullptr) {
      component = &node.components.emplace_back();
      component->type = type;
    }

    for (const auto& [fieldName, value] : fields.items()) {
      const std::string where = typeName + "." + fieldName;
      const FieldDesc* desc = type->FindField(fieldName);
      if (desc == nullptr) {
        Problem(file, path, where, "unknown field");
        continue;
      }
      Node::Field parsed;
      parsed.field.desc = desc;
      parsed.field.place = {file, path};
      parsed.anchor = anchor;
      std::string error;
      if (!desc->Read(value, parsed.field, error)) {
        Problem(file, path, where, error);
        continue;
      }
      bool replaced = false;
      for (auto& existing : component->fields)
        if (existing.field.desc == desc) {
          existing = std::move(parsed);
          replaced = true;
          break;
        }
      if (!replaced) component->fields.push_back(std::move(parsed));
    }
  }
}

void TemplateBuilder::ApplyChildren(Node& node, const Json& json, const Context& context, Node* anchor,
                                    const std::string& path) {
  const std::string& file = context.entry.file;
  std::unordered_set<std::string> namedHere;
  // The children the base brought, by name: a lookup per sibling stays constant time.
  std::unordered_map<std::string, Node*> inheritedByName;
  for (const auto& inheritedChild : node.children) inheritedByName.emplace(inheritedChild->name, inheritedChild.get());
  for (const Json& child : json) {
    const std::string nameKey = "children";
    if (!child.is_object() || !child.contains("name") || !child["name"].is_string() ||
        child["name"].get<std::string>().empty()) {
      Problem(file, path, nameKey, "every child needs a \"name\"");
      continue;
    }
    const std::string name = child["name"].get<std::string>();
    const std::string childPath = ChildPath(path, name);
    if (!namedHere.insert(name).second) {
      Problem(file, path, nameKey, "two children named '" + name + "'");
      continue;
    }
    if (const auto found = inheritedByName.find(name); found != inheritedByName.end()) {
      Node* inherited = found->second;
      // A child the base template already has: this file changes it.
      if (child.contains("extends")) {
        Problem(file, childPath, "extends", "an inherited child cannot extend another template");
        continue;
      }
      ApplyObject(*inherited, child, context, anchor, childPath);
    } else {
      node.children.push_back(BuildObject(child, context, anchor, childPath));
    }
  }
}

namespace {

std::unique_ptr<TemplateBuilder::Node> CopyTree(
    const TemplateBuilder::Node& from, const std::string& base, const std::string& path,
    std::unordered_map<const TemplateBuilder::Node*, TemplateBuilder::Node*>& copies) {
  auto copy = std::make_unique<TemplateBuilder::Node>();
  copies[&from] = copy.get();
  copy->name = from.name;
  copy->position = from.position;
  copy->rotation = from.rotation;
  copy->scale = from.scale;
  copy->active = from.active;
  copy->components = from.components;
  for (auto& component : copy->components) {
    component.copiedFrom = base;
    component.copiedFromPath = path;
  }
  for (const auto& child : from.children)
    copy->children.push_back(CopyTree(*child, base, ChildPath(path, child->name), copies));
  return copy;
}

// The object at `path` read from anchor (the root of the file the path is written in).
const TemplateBuilder::Node* FindByPath(const TemplateBuilder::Node* anchor, const std::string& path) {
  if (path == ".") return anchor;
  const TemplateBuilder::Node* at = anchor;
  for (const std::string& part : SplitPath(path)) {
    if (part == ".") continue;
    at = at->FindChild(part);
    if (at == nullptr) return nullptr;
  }
  return at;
}

}  // namespace

std::unique_ptr<Template> TemplateBuilder::Flatten(Entry& entry) {
  std::vector<PreparedObject> objects;
  std::vector<Node*> nodes;
  std::unordered_map<const Node*, int> indexOf;

  struct Walker {
    std::vector<PreparedObject>& objects;
    std::vector<Node*>& nodes;
    std::unordered_map<const Node*, int>& indexOf;
    void Walk(Node& node, int parent, const std::string& path) {
      const int index = static_cast<int>(objects.size());
      PreparedObject object;
      object.name = node.name;
      object.path = path;
      object.parent = parent;
      object.position = node.position;
      object.rotation = node.rotation;
      object.scale = node.scale;
      object.active = node.active;
      objects.push_back(std::move(object));
      nodes.push_back(&node);
      indexOf[&node] = index;
      for (const auto& child : node.children) Walk(*child, index, ChildPath(path, child->name));
    }
  } walker{objects, nodes, indexOf};

  if (entry.scene) {
    for (const auto& root : entry.root->children) walker.Walk(*root, -1, root->name);
  } else {
    walker.Walk(*entry.root, -1, "");
  }

  // Every file is built by now, so no tree is copied again: the values move out of it.
  // (Resolving a reference reads only names, children and component types.)
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    Node& node = *nodes[i];
    objects[i].components.reserve(node.components.size());
    for (Node::Component& built : node.components) {
      PreparedComponent& component = objects[i].components.emplace_back();
      component.type = built.type;
      component.copiedFrom = std::move(built.copiedFrom);
      component.copiedFromPath = std::move(built.copiedFromPath);
      component.fields.reserve(built.fields.size());
      for (Node::Field& source : built.fields) {
        PreparedField& field = component.fields.emplace_back(std::move(source.field));
        if (field.desc->GetKind() == FieldDesc::Kind::ObjectRef)
          ResolveObjectRefs(field, source.anchor, built.type->Name() + "." + field.desc->Name(), indexOf);
      }
    }
  }
  return std::make_unique<Template>(entry.scene ? std::string() : entry.name, entry.file, std::move(objects));
}

// Each name of an object-reference field becomes the index of the flattened object it
// names (-1 for an empty name, or one that names no object), and a target that lacks
// the component the field wants is a problem.
void TemplateBuilder::ResolveObjectRefs(PreparedField& field, const Node* anchor, const std::string& where,
                                        const std::unordered_map<const Node*, int>& indexOf) {
  for (const std::string& name : field.names) {
    int target = -1;
    if (!name.empty()) {
      const Node* found = FindByPath(anchor, name);
      auto it = found != nullptr ? indexOf.find(found) : indexOf.end();
      if (it == indexOf.end()) {
        Problem(field.place.file, field.place.object, where, "no object at '" + name + "'");
      } else {
        target = it->second;
        const std::type_index wanted = field.desc->TargetType();
        bool carries = wanted == typeid(void);
        for (const Node::Component& c : found->components) carries = carries || c.type->Type() == wanted;
        if (!carries)
          Problem(field.place.file, field.place.object, where,
                  "object '" + name + "' has no " + registry_.NameOf(wanted) + " component");
      }
    }
    field.objects.push_back(target);
  }
}

}  // namespace engine
