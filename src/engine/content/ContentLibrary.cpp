#include "engine/content/ContentLibrary.h"

#include <exception>
#include <filesystem>
#include <unordered_set>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/JsonText.h"
#include "engine/content/TemplateBuilder.h"
#include "engine/render/MergedLooks.h"

namespace engine {

ContentLibrary::ContentLibrary(const ComponentRegistry& registry) : registry_(registry) {}

ContentLibrary::~ContentLibrary() = default;

void ContentLibrary::AddTemplateFile(std::string path, std::string_view text) {
  std::string name = std::filesystem::path(path).stem().string();
  sources_.push_back({std::move(path), std::move(name), false, std::string(text), std::nullopt});
}

void ContentLibrary::AddSceneFile(std::string path, std::string_view text) {
  sources_.push_back({std::move(path), "", true, std::string(text), std::nullopt});
}

const Template* ContentLibrary::FindTemplate(std::string_view name) const {
  auto it = templates_.find(name);
  return it != templates_.end() ? it->second.get() : nullptr;
}

std::vector<std::string> ContentLibrary::TemplateNames() const {
  std::vector<std::string> names;
  for (const auto& [name, t] : templates_) names.push_back(name);
  return names;
}

bool ContentLibrary::Build() {
  std::map<std::string, std::string> fileOfName;
  bool sawScene = false;
  TemplateBuilder builder(registry_, problems_);
  builder.ShareUnchangedObjects(share_);
  for (Source& source : sources_) {
    std::string error;
    source.json = ParseJsonText(source.text, error);
    if (!source.json) {
      problems_.push_back({source.path, "", "", error});
      if (!source.scene) unreadable_.insert(source.name);
    }
    const Json* json = source.json ? &*source.json : nullptr;
    if (source.scene) {
      if (sawScene) {
        problems_.push_back({source.path, "", "", "a second scene file"});
        continue;
      }
      sawScene = true;
      builder.AddScene(source.path, json);
      continue;
    }
    auto [it, fresh] = fileOfName.emplace(source.name, source.path);
    if (!fresh) {
      problems_.push_back({source.path, "", "", "template name '" + source.name + "' is taken by " + it->second});
      continue;
    }
    builder.AddTemplate(source.name, source.path, json);
  }
  // Every read checks its JSON type first; should one still throw, the content is
  // refused with that message rather than the exception escaping.
  try {
    builder.BuildAll();
  } catch (const std::exception& e) {
    problems_.push_back({"content", "", "", std::string("could not be read: ") + e.what()});
  }
  for (const std::string& name : builder.IncompleteNames()) unreadable_.insert(name);
  templates_ = builder.TakeTemplates();
  scene_ = builder.TakeScene();

  // Links first (every template exists by now), then the checks, which read linked values.
  for (auto& [name, t] : templates_) Link(*t);
  if (scene_) Link(*scene_);
  CheckReferenceCycles();
  CheckAll();
  // Once checked as written: the parts that never move apart become one mesh each.
  // A template sharing its base's objects takes the base's merged ones, under its root.
  for (auto& [name, t] : templates_)
    if (t->SharedBase() == nullptr) MergeRigidLooks(*t);
  if (scene_) MergeRigidLooks(*scene_);
  for (auto& [name, t] : templates_) t->RefreshSharedRoot();

  // A mistake in a base template reaches every template built from it: say it once.
  for (std::vector<ContentProblem>* list : {&problems_, &warnings_}) {
    std::unordered_set<std::string> seen;
    std::vector<ContentProblem> unique;
    for (ContentProblem& problem : *list)
      if (seen.insert(problem.ToString()).second) unique.push_back(std::move(problem));
    *list = std::move(unique);
  }
  return problems_.empty();
}

void ContentLibrary::Link(Template& owner) {
  // A template sharing its base's objects links its own root: the rest is the base's,
  // linked there, with the same problems.
  for (PreparedObject& object : owner.OwnObjects()) {
    for (PreparedComponent& component : object.components) {
      for (PreparedField& field : component.fields) {
        if (field.desc->GetKind() != FieldDesc::Kind::TemplateRef) continue;
        const std::string where = component.type->Name() + "." + field.desc->Name();
        std::vector<const Template*> found;
        for (const std::string& name : field.names) {
          const Template* target = name.empty() ? nullptr : FindTemplate(name);
          if (!name.empty() && target == nullptr && unreadable_.count(name) == 0) {
            problems_.push_back({field.place.file, field.place.object, where, "no template named '" + name + "'"});
          } else if (target != nullptr && field.desc->TargetType() != typeid(void) &&
                     target->RootComponent(field.desc->TargetType()) == nullptr) {
            problems_.push_back({field.place.file, field.place.object, where,
                                 "template '" + name + "' has no " + registry_.NameOf(field.desc->TargetType()) +
                                     " component on its root"});
            target = nullptr;
          }
          found.push_back(target);
        }
        field.desc->Link(field, found);
      }
    }
  }
}

void ContentLibrary::CheckReferenceCycles() {
  struct Edge {
    const Template* to;
    std::string object;  // where the reference is written, for the problem
    std::string field;
  };
  std::map<const Template*, std::vector<Edge>> edges;
  for (const auto& [name, t] : templates_) {
    std::vector<Edge>& out = edges[t.get()];
    for (const PreparedObject& object : t->Objects())
      for (const PreparedComponent& component : object.components)
        for (const PreparedField& field : component.fields) {
          if (field.desc->GetKind() != FieldDesc::Kind::TemplateRef || field.desc->IsChainLink()) continue;
          for (const std::string& target : field.names)
            if (const Template* to = target.empty() ? nullptr : FindTemplate(target))
              out.push_back({to, object.path, component.type->Name() + "." + field.desc->Name()});
        }
    if (t->Objects().size() > kWarnObjectsPerTemplate)
      warnings_.push_back({t->File(), "", "",
                           "builds " + std::to_string(t->Objects().size()) + " objects at once (more than " +
                               std::to_string(kWarnObjectsPerTemplate) +
                               "), which a phone cannot keep at 60 frames a second in numbers"});
  }

  // Depth first, without recursion (a hostile tree may chain thousands of templates):
  // a reference back to a template still on the path closes a loop.
  enum class Mark { unseen, onPath, done };
  std::map<const Template*, Mark> mark;
  struct Step {
    const Template* at;
    std::size_t next = 0;
  };
  for (const auto& [name, start] : templates_) {
    if (mark[start.get()] != Mark::unseen) continue;
    std::vector<Step> path{{start.get()}};
    mark[start.get()] = Mark::onPath;
    while (!path.empty()) {
      Step& step = path.back();
      const std::vector<Edge>& out = edges[step.at];
      if (step.next == out.size()) {
        mark[step.at] = Mark::done;
        path.pop_back();
        continue;
      }
      const Edge& edge = out[step.next++];
      if (mark[edge.to] == Mark::unseen) {
        mark[edge.to] = Mark::onPath;
        path.push_back({edge.to});
      } else if (mark[edge.to] == Mark::onPath) {
        std::string loop;
        bool inLoop = false;
        for (const Step& s : path) {
          inLoop = inLoop || s.at == edge.to;
          if (inLoop) loop += s.at->Name() + " -> ";
        }
        loop += edge.to->Name();
        problems_.push_back(
            {step.at->File(), edge.object, edge.field,
             "template reference cycle: " + loop + " (each builds the next, so building it never ends)"});
      }
    }
  }
}

void ContentLibrary::CheckAll() {
  struct Found {
    ContentProblem problem;
    const PreparedComponent* component;
    std::string key;  // what it says about its object, wherever that object was copied
    bool warning;
  };
  // Every template is checked as it stands; then a finding a copied component shares
  // with the template it was copied from (same object there, same field, same words)
  // is left to that template, so a mistake in a base is reported once, at the base.
  std::vector<Found> found;
  std::map<std::string, std::unordered_set<std::string>, std::less<>> saidOf;  // template -> keys
  auto keyOf = [](const std::string& object, const std::string& field, const std::string& message) {
    return object + '\n' + field + '\n' + message;
  };
  // A template sharing its base's objects checks its own root: what the rest says is
  // said of the same objects in the base, and so left to it.
  auto check = [&](Template& owner) {
    for (const PreparedObject& object : owner.OwnObjects()) {
      for (const PreparedComponent& component : object.components) {
        auto add = [&](std::string field, std::string message, bool warning) {
          saidOf[owner.Name()].insert(keyOf(object.path, field, message));
          std::string key = keyOf(component.copiedFromPath, field, message);
          found.push_back(
              {{owner.File(), object.path, std::move(field), std::move(message)}, &component, std::move(key), warning});
        };
        for (const auto& desc : component.type->Fields()) {
          if (!desc->IsRequired()) continue;
          const PreparedField* field = component.FindField(desc->Name());
          const bool missing = field == nullptr || (desc->GetKind() != FieldDesc::Kind::Value && field->IsNull());
          if (!missing) continue;
          const char* what = desc->GetKind() == FieldDesc::Kind::TemplateRef ? "template"
                             : desc->GetKind() == FieldDesc::Kind::ObjectRef ? "object reference"
                                                                             : "value";
          add(component.type->Name() + "." + desc->Name(), std::string("required ") + what + " is not set", false);
        }
        ComponentCheck out(&object);
        component.type->RunChecks(component, out);
        for (const ComponentCheck::Failure& failure : out.Failures())
          add(component.type->Name() + "." + failure.field, failure.message, false);
        for (const ComponentCheck::Failure& warning : out.Warnings())
          add(component.type->Name() + "." + warning.field, warning.message, true);
      }
    }
  };
  for (auto& [name, t] : templates_) check(*t);
  if (scene_) check(*scene_);

  for (Found& f : found) {
    if (!f.component->copiedFrom.empty()) {
      const auto original = saidOf.find(f.component->copiedFrom);
      if (original != saidOf.end() && original->second.count(f.key) != 0) continue;
    }
    (f.warning ? warnings_ : problems_).push_back(std::move(f.problem));
  }
}

}  // namespace engine
