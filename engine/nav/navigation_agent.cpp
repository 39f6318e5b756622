#include "nav/navigation_agent.h"

#include "nav/navigation_world.h"

namespace engine {

NavigationAgent::~NavigationAgent() {
  if (attached_) {
    if (NavigationWorld* nav = NavigationWorld::Find(world())) nav->Detach(*this);
  }
}

void NavigationAgent::ValidateFields(std::vector<FieldIssue>& issues) const {
  if (speed < 0) issues.push_back({"speed", "must be 0 or more"});
  if (acceleration < 0) issues.push_back({"acceleration", "must be 0 or more"});
  if (angularSpeed < 0) issues.push_back({"angularSpeed", "must be 0 or more"});
  if (!(radius > 0)) issues.push_back({"radius", "must be more than 0"});
  if (!(height > 0)) issues.push_back({"height", "must be more than 0"});
  if (stoppingDistance < 0) issues.push_back({"stoppingDistance", "must be 0 or more"});
}

void NavigationAgent::SetDestination(const glm::vec3& destination) {
  destination_ = destination;
  targetPending_ = true;
  arrived_ = false;
  partial_ = false;
  crowdPartial_ = false;
  retryIn_ = 0;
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
