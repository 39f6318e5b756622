#pragma once
// Marks the foot of one stack tower: a StackManager finds every Point below its
// stackPointParent when it is made, in hierarchy order.
#include "core/component.h"
#include "core/fields.h"

namespace Collectables::Stack {

class Point : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<Point>&) {}
};

}  // namespace Collectables::Stack
