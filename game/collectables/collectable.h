#pragma once
// What a racer can pick up.
namespace Collectables {

class ICollectable {
 public:
  virtual ~ICollectable() = default;
  virtual void Collect() = 0;
};

}  // namespace Collectables
