#pragma once
// The inspector's way into the designer fields of a live component, apart from any drawing:
// which widget a field takes, and writing an edited value back.
//
// An edit is a JSON value read into the component through the field's own declaration, the
// one the loader uses, so the loader's rules hold: a value of the wrong kind, a number outside
// the declared limits, or a value that breaks the component type's own checks (ValidateFields)
// is refused with the loader's message, and the component keeps the value it had.
//
// The widget follows the field's label, which its value type's codec gives. References (to
// entities or assets), records and lists are shown as their JSON and not edited: a reference
// would be bound again by path, a record or list may hold references, and components keep
// what they made of them at their creation (an index into a list, an asset's contents).
#include <string>
#include <vector>

#include "core/component.h"
#include "core/fields.h"

namespace app {

enum class FieldKind { Bool, Integer, Number, Text, Choice, Vector, Angles, Colour, ReadOnly };

struct FieldView {
  FieldKind kind = FieldKind::ReadOnly;
  int size = 1;                      // numbers of a Vector (2 to 4); 3 for Angles, 4 for Colour
  std::vector<std::string> choices;  // the names a Choice takes
  engine::Json value;                // the value now, as designer data writes it
};

FieldView ViewField(const engine::FieldBase& field, const engine::Component& component);

// Writes `value` into the field of `component`. Returns empty when it was taken; otherwise why
// not ("must be from 0 to 1, got 2"), with the component as it was.
std::string ApplyEdit(engine::Component& component, const engine::FieldBase& field, const engine::Json& value);

// The rules of a field for a tooltip: its label and its limits ("a number, must be 0 or more").
std::string DescribeRules(const engine::FieldBase& field);

}  // namespace app
