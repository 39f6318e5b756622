#pragma once
// `scraprush fields [TYPE]`: the designers' reference of every component type and data-asset
// type, with each designer field's value type, default and rules. It is read from the same
// field declarations the loader uses (fields.h), so it cannot drift from what the game reads:
// the defaults are those of a freshly made object, the limits those the loader applies, and the
// rules those the type states in words (DescribeFieldRules) or the checker adds across files.
#include <string>

namespace app {

// The reference of one type (or every type when `type` is empty) as text; on an unknown type,
// empty with `error` set (naming the closest type).
std::string FieldsReference(const std::string& type, std::string& error);
// Prints it; 0, or 1 with the error on standard error.
int RunFields(const std::string& type);

}  // namespace app
