#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/content/Json.h"
#include "engine/content/Template.h"

namespace engine {

class ComponentRegistry;

// The game's loaded content: every template (named by its file's stem) and the scene,
// built once at start-up and checked as a whole. Build() either succeeds or lists
// every problem, one line each, and the game then refuses to start; nothing here runs
// on the frame path. It must outlive every scene that holds its templates.
//
//   ContentLibrary library(registry);
//   AddContentDirectory(library, "content");
//   if (!library.Build()) { for (auto& p : library.Problems()) print(p.ToString()); exit(1); }
class ContentLibrary {
 public:
  // A template of more objects than this loads with a warning (roadfill lint prints it).
  static constexpr std::size_t kWarnObjectsPerTemplate = 1000;

  explicit ContentLibrary(const ComponentRegistry& registry);
  ~ContentLibrary();
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  // A template file (content/templates/*.json or content/levels/*.json): its template
  // is named after the file's stem. path is how problems name the file.
  void AddTemplateFile(std::string path, std::string_view text);
  void AddSceneFile(std::string path, std::string_view text);
  // A file that could not be read.
  void AddProblem(ContentProblem problem) { problems_.push_back(std::move(problem)); }

  // Parses, builds, links and checks everything added. True when nothing is wrong.
  bool Build();
  // A template whose file changes only values of its base's root behaviours (a level)
  // shares the base's objects but its root; off, it is built whole, for tests that
  // compare the two (the same templates, problems and warnings). Set before Build.
  void ShareUnchangedObjects(bool share) { share_ = share; }

  const std::vector<ContentProblem>& Problems() const { return problems_; }
  // What loads but is likely a mistake (see ComponentCheck::Warn), once each.
  const std::vector<ContentProblem>& Warnings() const { return warnings_; }
  const Template* FindTemplate(std::string_view name) const;
  // nullptr when no scene file was added or it could not be built.
  const Template* SceneTemplate() const { return scene_.get(); }
  std::vector<std::string> TemplateNames() const;
  const ComponentRegistry& Registry() const { return registry_; }

 private:
  struct Source {
    std::string path;
    std::string name;
    bool scene = false;
    std::string text;
    std::optional<Json> json;
  };

  void Link(Template& owner);
  // Refuses every loop of template references (but chain links such as a level's Next):
  // a template that builds a copy of itself, directly or through others, never ends.
  // Warns of templates past kWarnObjectsPerTemplate.
  void CheckReferenceCycles();
  // The required fields and the types' checks of every template and the scene.
  void CheckAll();

  const ComponentRegistry& registry_;
  bool share_ = true;
  std::vector<Source> sources_;
  // Templates that could not be built (unreadable, or built on one that is missing):
  // what names them gets no problem of its own.
  std::set<std::string, std::less<>> unreadable_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::unique_ptr<Template> scene_;
  std::vector<ContentProblem> problems_;
  std::vector<ContentProblem> warnings_;
};

}  // namespace engine
