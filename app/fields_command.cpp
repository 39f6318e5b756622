#include "fields_command.h"

#include <cstdio>
#include <memory>

#include "core/assets.h"
#include "core/component_type.h"
#include "core/name_hint.h"
#include "core/world.h"
#include "level_rules.h"
#include "modules.h"

namespace app {
namespace {

constexpr size_t kNameColumn = 24;
constexpr int kMaxRecordDepth = 4;  // records inside records, shown this deep

std::string Pad(std::string text, size_t column) {
  if (text.size() + 1 >= column) return text + " ";
  text.resize(column, ' ');
  return text;
}

std::string DefaultText(const engine::Json& value) {
  if (value.is_null()) return "none";
  const std::string text = value.dump();
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// One line per field: name, value type, default, limits; a record's fields below it.
void AddFields(std::string& out, const engine::FieldListBase& fields, const engine::Json& defaults, int depth) {
  const std::string indent(2 * static_cast<size_t>(depth + 1), ' ');
  for (const auto& field : fields.Fields()) {
    std::string line = Pad(indent + field->Name(), kNameColumn) + field->Label();
    if (defaults.is_object() && defaults.contains(field->Name())) {
      line += "; default " + DefaultText(defaults[field->Name()]);
    }
    const engine::FieldLimits& limits = field->Limits();
    if (limits.HasNumberLimits()) line += "; " + limits.Describe();
    if (const std::string count = limits.DescribeCount(); !count.empty()) line += "; " + count;
    out += line + "\n";
    if (const engine::FieldListBase* record = field->RecordFields()) {
      if (depth + 1 < kMaxRecordDepth) AddFields(out, *record, field->RecordDefaults(), depth + 1);
    }
  }
}

void AddRules(std::string& out, const std::vector<engine::FieldIssue>& rules) {
  if (rules.empty()) return;
  out += "  rules:\n";
  for (const engine::FieldIssue& rule : rules) {
    out += "    " + (rule.field.empty() ? std::string() : rule.field + ": ") + rule.message + "\n";
  }
}

// The defaults of a type as the loader gives them: a fresh component on a dormant entity of a
// scratch world (a scene never loaded, so no handler runs).
engine::Json DefaultsOf(const engine::ComponentType& type) {
  if (!type.create) return nullptr;
  engine::World scratch;
  const engine::SceneId scene = scratch.CreateScene("fields", false);
  engine::Entity* e = scratch.CreateEntityIn(scene, "Fresh");
  engine::Component* c = e->AddComponent(type);
  engine::Json defaults = c ? type.fields->WriteAll(c) : engine::Json();
  scratch.DestroyScene(scene);
  return defaults;
}

void AddComponentType(std::string& out, const engine::ComponentType& type) {
  out += type.name + " (component" + std::string(type.create ? "" : ", not made from data") + ")\n";
  const engine::Json defaults = DefaultsOf(type);
  if (type.fields->Empty()) out += "  (no designer fields)\n";
  AddFields(out, *type.fields, defaults, 0);
  std::vector<engine::FieldIssue> rules;
  if (type.describeRules) type.describeRules(rules);
  DescribeLevelRules(type.name, rules);
  AddRules(out, rules);
}

void AddDataAssetType(std::string& out, const std::string& name) {
  const engine::DataAssetTypes& types = engine::DataAssetTypes::Global();
  out += name + " (data asset: a file {\"type\": \"" + name + "\", ...} outside scenes/, templates/, sprites/, sounds/)\n";
  const engine::FieldListBase* fields = types.FieldsOfType(name);
  if (fields->Empty()) out += "  (no designer fields)\n";
  AddFields(out, *fields, types.DefaultsOf(name), 0);
  std::vector<engine::FieldIssue> rules;
  DescribeLevelRules(name, rules);
  AddRules(out, rules);
}

}  // namespace

std::string FieldsReference(const std::string& type, std::string& error) {
  RegisterModules();
  const engine::TypeRegistry& components = engine::TypeRegistry::Global();
  const engine::DataAssetTypes& data = engine::DataAssetTypes::Global();
  std::string out;
  if (type.empty()) {
    out += "Component types (in an entity's \"components\": {\"type\": NAME, field: value, ...}):\n\n";
    for (const std::string& name : components.Names()) {
      AddComponentType(out, *components.Find(name));
      out += "\n";
    }
    out += "Data-asset types:\n\n";
    for (const std::string& name : data.Names()) {
      AddDataAssetType(out, name);
      out += "\n";
    }
    out += "A field left out takes its default. Entity paths are \"Root/Child\" in the same file; asset\n"
           "paths are relative to the assets folder (\"templates/racers/user_racer.json\").\n";
    return out;
  }
  if (const engine::ComponentType* t = components.Find(type)) {
    AddComponentType(out, *t);
    return out;
  }
  if (data.FieldsOfType(type)) {
    AddDataAssetType(out, type);
    return out;
  }
  std::vector<std::string> names = components.Names();
  for (const std::string& name : data.Names()) names.push_back(name);
  error = "no component or data-asset type \"" + type + "\"" + engine::DidYouMean(type, names) +
          "; \"scraprush fields\" lists them all";
  return {};
}

int RunFields(const std::string& type) {
  std::string error;
  const std::string text = FieldsReference(type, error);
  if (!error.empty()) {
    std::fprintf(stderr, "scraprush fields: %s\n", error.c_str());
    return 1;
  }
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace app
