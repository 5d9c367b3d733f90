#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/content/Json.h"
#include "engine/content/Template.h"

namespace engine {

class ComponentRegistry;
class ComponentType;

// Turns parsed content files into prepared templates: builds each file's object tree
// (copying the tree of the template it `extends` and laying its own values over it),
// then flattens it and resolves the object references inside it. Template references
// are linked afterwards by the ContentLibrary, once every template exists.
//
// Object paths in references are read from the root of the file they are written in
// ("Machine/Caret"; "." is that root itself; in the scene file they start with a root
// object's name).
class TemplateBuilder {
 public:
  // Bounds that keep a hostile tree of files from exhausting the stack of the walks
  // over it (with JSON nested at most kMaxJsonDepth deep, a file's own tree is bounded).
  static constexpr std::size_t kMaxExtendsChain = 32;  // templates extending one another
  static constexpr int kMaxObjectDepth = 64;           // object levels in a built template

  TemplateBuilder(const ComponentRegistry& registry, std::vector<ContentProblem>& problems);
  ~TemplateBuilder();

  // json is nullptr for a file that could not be parsed: other files may still name it
  // without more problems being reported.
  void AddTemplate(std::string name, std::string file, const Json* json);
  void AddScene(std::string file, const Json* json);

  // Off: every template is built whole, a level copying its field's every object (the
  // same templates and problems, only slower; tests compare the two).
  void ShareUnchangedObjects(bool share) { share_ = share; }

  void BuildAll();
  std::map<std::string, std::unique_ptr<Template>, std::less<>> TakeTemplates() { return std::move(templates_); }
  std::unique_ptr<Template> TakeScene() { return std::move(scene_); }
  // Templates left unbuilt because what they extend is missing or unreadable.
  std::vector<std::string> IncompleteNames() const;

  // A file's object tree while it is being built (defined in the source file).
  struct Node;

 private:
  struct Entry;
  struct Context;

  Entry* FindEntry(const std::string& name);
  // The entry's file changes nothing but values of behaviours its base's root carries
  // (a level over its field): it can share the base's built objects but its root.
  bool CanShareBase(const Entry& entry) const;
  void BuildWithBases(Entry& start);
  void BuildEntry(Entry& entry);
  const Node* RequireBase(const std::string& name, const Context& context, const std::string& path);
  std::unique_ptr<Node> BuildObject(const Json& json, const Context& context, Node* fileRoot, const std::string& path);
  void ApplyObject(Node& node, const Json& json, const Context& context, Node* anchor, const std::string& path);
  void ApplyComponents(Node& node, const Json& json, const Context& context, Node* anchor, const std::string& path);
  void ApplyChildren(Node& node, const Json& json, const Context& context, Node* anchor, const std::string& path);
  std::unique_ptr<Template> Flatten(Entry& entry);
  void ResolveObjectRefs(PreparedField& field, const Node* anchor, const std::string& where,
                         const std::unordered_map<const Node*, int>& indexOf);
  void Problem(const std::string& file, const std::string& object, const std::string& field, std::string message);

  const ComponentRegistry& registry_;
  std::vector<ContentProblem>& problems_;
  bool share_ = true;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<std::string, Entry*> byName_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::unique_ptr<Template> scene_;
};

}  // namespace engine
