#pragma once
// A stack item. Lying on the track it is a dynamic body with a solid collider and two trigger
// colliders (one through which the user's racer takes it, one for rivals). A racer tagged
// "Player" whose stack manager has room takes it: the item raises OnCollect, turns kinematic,
// switches off its colliders (the user's collider only when the user took it) and jumps onto
// the racer's tower, into the slot the manager gives it. A tank (PlayerStackTaker) makes it jump again,
// from the tower into a holder.
//
// An item is never taken again by the racer that carries it (its jump passes through that
// racer's own volume); an item another racer takes from a rival's tower leaves that tower's list
// (the rival's count keeps it, as a racer's count is not told). Once it lies in a tank it is
// kept there: nothing takes it again.
#include <functional>
#include <optional>

#include "core/event.h"
#include "core/fields.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"

namespace Collectables::Stack {

class StackManager;

class PlayerStack : public engine::Component {
 public:
  static constexpr double kMaxJump = 1000;

  // Room for the holder that waits for it in a tank: an item is made at load, handed over in play.
  PlayerStack() { OnCollect.Reserve(1); }

  // Raised when a racer takes this item.
  engine::Event<PlayerStack*> OnCollect;

  float jumpPower = 1;
  float jumpDuration = 0.4f;
  engine::Ref<engine::Collider> collideCollider;
  engine::Ref<engine::Collider> collectColliderForUser;
  engine::Ref<engine::Collider> collectColliderForAi;
  engine::Ref<engine::RigidBody> rig;

  static void DeclareFields(engine::FieldList<PlayerStack>& f) {
    f.Add("jumpPower", &PlayerStack::jumpPower, 1.0f).Within(-kMaxJump, kMaxJump);
    f.Add("jumpDuration", &PlayerStack::jumpDuration, 0.4f).Within(0, kMaxJump);
    f.Add("collideCollider", &PlayerStack::collideCollider);
    f.Add("collectColliderForUser", &PlayerStack::collectColliderForUser);
    f.Add("collectColliderForAi", &PlayerStack::collectColliderForAi);
    f.Add("rig", &PlayerStack::rig);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;

  bool SetCanCollect(bool value) { return _canCollect = value; }
  bool CanCollect() const { return _canCollect; }
  void Reset();
  void UserStacked();
  void Jump(engine::Transform& targetTransform, bool isLocal, bool isRotate, std::function<void()> OnJumpDone = {},
            std::optional<float> jumpPower1 = {}, std::optional<float> jumpDuration1 = {});

  StackManager* Carrier() const { return _carrier.Get(); }
  bool IsJumping() const { return static_cast<bool>(_jumpDone) || _jumping; }

 private:
  void LocalJumpPrivate(engine::Transform& targetTransform1, bool isRotate, std::function<void()> jumpDone);
  void JumpPrivate(engine::Transform& targetTransform1, bool isRotate, std::function<void()> jumpDone);
  void StartJump(std::function<void()> jumpDone);
  void JumpEnded();

  bool _canCollect = true;
  bool _jumping = false;
  engine::Ref<StackManager> _carrier;
  std::function<void()> _jumpDone;
};

}  // namespace Collectables::Stack
