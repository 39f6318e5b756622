#pragma once
// The loading of the animation data assets: read the declared fields, check the rules of the
// data (each broken rule an error naming the file and the field), then prepare what playing
// needs. An asset with any error is refused, so a broken clip or graph never plays.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/component_type.h"

namespace engine {

// A number as designers write it, "0.5" rather than "0.500000".
inline std::string FormatNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// T has DeclareFields, kTypeName, `void Validate(std::vector<FieldIssue>&) const` and
// `void Prepare()`.
template <class T>
std::shared_ptr<T> LoadValidatedAsset(AssetDatabase& db, const std::string& path, LoadErrors& errors) {
  Json j;
  if (!db.ReadJson(path, j, errors)) return nullptr;
  FieldReadContext ctx;
  ctx.errors = &errors;
  ctx.where.file = path;
  ctx.assets = &db;
  if (!j.is_object() || !j.contains("type") || j["type"] != T::kTypeName) {
    ctx.fieldPath = "type";
    ctx.Fail(std::string("expected a data asset of type \"") + T::kTypeName + "\"");
    return nullptr;
  }
  auto asset = std::make_shared<T>();
  FieldsOf<T>().ApplyDefaults(asset.get());
  if (!FieldsOf<T>().ReadObject(j, asset.get(), ctx, {"type"})) return nullptr;
  std::vector<FieldIssue> issues;
  asset->Validate(issues);
  for (const FieldIssue& issue : issues) {
    ctx.fieldPath = issue.field;
    ctx.Fail(issue.message);
  }
  if (!issues.empty()) return nullptr;
  asset->Prepare();
  return asset;
}

}  // namespace engine
