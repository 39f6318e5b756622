#include "field_editor.h"

#include <algorithm>

#include "core/component_type.h"

namespace app {
namespace {

using engine::FieldCodec;
using engine::Json;

// An enumeration's codec labels it "one of A, B, C", with its member names in order.
constexpr std::string_view kChoicePrefix = "one of ";

std::vector<std::string> SplitChoices(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const size_t comma = list.find(", ");
    names.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 2);
  }
  return names;
}

std::vector<engine::FieldIssue> IssuesOf(const engine::Component& component) {
  std::vector<engine::FieldIssue> issues;
  if (component.Type().validate) component.Type().validate(component, issues);
  return issues;
}

bool Same(const engine::FieldIssue& a, const engine::FieldIssue& b) {
  return a.field == b.field && a.message == b.message;
}

}  // namespace

FieldView ViewField(const engine::FieldBase& field, const engine::Component& component) {
  FieldView view;
  view.value = field.Write(&component);
  const std::string label = field.Label();
  if (label == FieldCodec<bool>::Label()) {
    view.kind = FieldKind::Bool;
  } else if (label == FieldCodec<int>::Label()) {
    view.kind = FieldKind::Integer;
  } else if (label == FieldCodec<float>::Label()) {
    view.kind = FieldKind::Number;
  } else if (label == FieldCodec<std::string>::Label()) {
    view.kind = FieldKind::Text;
  } else if (label.starts_with(kChoicePrefix)) {
    view.kind = FieldKind::Choice;
    view.choices = SplitChoices(std::string_view(label).substr(kChoicePrefix.size()));
  } else if (label == FieldCodec<glm::vec2>::Label()) {
    view.kind = FieldKind::Vector, view.size = 2;
  } else if (label == FieldCodec<glm::vec3>::Label()) {
    view.kind = FieldKind::Vector, view.size = 3;
  } else if (label == FieldCodec<glm::vec4>::Label()) {
    view.kind = FieldKind::Vector, view.size = 4;
  } else if (label == FieldCodec<glm::quat>::Label()) {
    view.kind = FieldKind::Angles, view.size = 3;
  } else if (label == FieldCodec<engine::Color>::Label()) {
    view.kind = FieldKind::Colour, view.size = 4;
  }
  // A value that does not have the shape its kind writes is only shown.
  const bool array = view.value.is_array() && static_cast<int>(view.value.size()) == view.size;
  switch (view.kind) {
    case FieldKind::Bool: if (!view.value.is_boolean()) view.kind = FieldKind::ReadOnly; break;
    case FieldKind::Integer:
    case FieldKind::Number: if (!view.value.is_number()) view.kind = FieldKind::ReadOnly; break;
    case FieldKind::Text:
    case FieldKind::Choice: if (!view.value.is_string()) view.kind = FieldKind::ReadOnly; break;
    case FieldKind::Vector:
    case FieldKind::Angles:
    case FieldKind::Colour: if (!array) view.kind = FieldKind::ReadOnly; break;
    case FieldKind::ReadOnly: break;
  }
  return view;
}

std::string ApplyEdit(engine::Component& component, const engine::FieldBase& field, const Json& value) {
  const FieldView view = ViewField(field, component);
  if (view.kind == FieldKind::ReadOnly) return "this field is shown, not edited, here";
  const std::vector<engine::FieldIssue> issuesBefore = IssuesOf(component);

  engine::LoadErrors errors;
  engine::FieldReadContext ctx;
  ctx.errors = &errors;
  ctx.where.component = component.Type().name;
  ctx.fieldPath = field.Name();
  std::string refusal;
  if (!field.Read(value, &component, ctx)) {
    refusal = errors.Empty() ? "the value was refused" : errors.All().front().message;
  } else {
    for (const engine::FieldIssue& issue : IssuesOf(component)) {
      const bool old = std::any_of(issuesBefore.begin(), issuesBefore.end(),
                                   [&](const engine::FieldIssue& b) { return Same(b, issue); });
      if (old) continue;
      refusal = issue.field == field.Name() || issue.field.empty() ? issue.message : issue.field + ": " + issue.message;
      break;
    }
  }
  if (!refusal.empty()) {
    // What was written before reads back as it was (a refused read leaves the default).
    engine::FieldReadContext quiet;
    field.Read(view.value, &component, quiet);
  }
  return refusal;
}

std::string DescribeRules(const engine::FieldBase& field) {
  std::string text = field.Label();
  const std::string limits = field.Limits().Describe();
  if (!limits.empty()) text += ", " + limits;
  return text;
}

}  // namespace app
