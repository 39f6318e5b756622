/*
 * Keeps an agent's requests in its own fields and passes them on to its world's NavigationWorld.
 * Attaching goes through Of; the other calls use Find and skip that step when it returns null.
 */
#include "nav/navigation_agent.h"

#include "nav/navigation_world.h"

namespace engine {

NavigationAgent::~NavigationAgent() {
  if (attached_) {
    if (NavigationWorld* nav = NavigationWorld::Find(world())) nav->Detach(*this);
  }
}

void NavigationAgent::SetDestination(const glm::vec3& destination) {
  destination_ = destination;
  targetPending_ = true;
  arrived_ = false;
  partial_ = false;
  crowdPartial_ = false;
  // Drops any wait left over from the previous destination.
  retryIn_ = 0;
  // With no crowd index yet, the destination simply stays stored with targetPending_ set.
  if (NavigationWorld* nav = NavigationWorld::Find(world()); nav && crowdIndex_ >= 0) nav->RequestTarget(*this);
}

void NavigationAgent::ClearDestination() {
  destination_.reset();
  targetPending_ = false;
  arrived_ = false;
  partial_ = false;
  crowdPartial_ = false;
}

void NavigationAgent::SetSpeed(float unitsPerSecond) {
  speed = unitsPerSecond;
  if (NavigationWorld* nav = NavigationWorld::Find(world())) nav->ApplyParameters(*this);
}

void NavigationAgent::OnEnable() { NavigationWorld::Of(world()).Attach(*this); }

void NavigationAgent::OnDisable() {
  if (NavigationWorld* nav = NavigationWorld::Find(world())) nav->Detach(*this);
  ClearDestination();
}

void NavigationAgent::OnDestroy() {
  if (NavigationWorld* nav = NavigationWorld::Find(world())) nav->Detach(*this);
}

}  // namespace engine
