#pragma once
// Bullet's dynamics world, remembering each body's place in its list of moving bodies (in the
// body's second user index), so that taking one of thousands of bodies out of the world does
// not search that list. The order of the list is Bullet's own (a removal moves the last body
// into the gap, as Bullet's removal does), so steps stay as they were.
#include <btBulletDynamicsCommon.h>

namespace engine {

class IndexedDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addRigidBody(btRigidBody* body) override {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body);
    Remember(body, before);
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    Remember(body, before);
  }
  void removeRigidBody(btRigidBody* body) override {
    const int i = body->getUserIndex2();
    const int last = m_nonStaticRigidBodies.size() - 1;
    if (i < 0 || i > last || m_nonStaticRigidBodies[i] != body) {
      btDiscreteDynamicsWorld::removeRigidBody(body);  // not where remembered: Bullet's own search
      return;
    }
    btRigidBody* moved = m_nonStaticRigidBodies[last];
    m_nonStaticRigidBodies[i] = moved;
    moved->setUserIndex2(i);
    m_nonStaticRigidBodies.pop_back();
    body->setUserIndex2(-1);
    btCollisionWorld::removeCollisionObject(body);
  }

 private:
  void Remember(btRigidBody* body, int before) {
    if (m_nonStaticRigidBodies.size() == before + 1 && m_nonStaticRigidBodies[before] == body) body->setUserIndex2(before);
  }
};

}  // namespace engine
