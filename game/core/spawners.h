#pragma once
// Spawners produce objects one after another and place them at the spawn points found below
// them, cycling through the points. The family differs only in where an object comes from: a
// simple pool, a typed pool, a fresh clone of a template, or whatever a subclass supplies.
// SpawnLoop(count, delay) spawns all at once when the delay is 0, otherwise one per delay.
//
// Spawn points, templates and pools are held by generation-checked references: a point that has
// been destroyed is passed over (the next live one takes its turn), and a spawner whose template
// or pool has gone spawns nothing.
#include <vector>

#include "core/entity.h"
#include "core/world.h"
#include "game/core/pools_manager.h"

namespace Structure::Pool_Spawner {

class SpawnPoint final : public engine::Component {
 public:
  // The entity most recently placed at this point.
  engine::Ref<engine::Entity> spawnObject;
};

// T is what is spawned: a component pointer, or an entity pointer.
template <class T>
class SpawnerBase : public engine::Component {
 public:
  void OnCreate() override {
    SetSpawnPoints();
    InternalCreate();
  }
  void OnStart() override { InternalStart(); }

  void SetSpawnPoints() {
    std::vector<SpawnPoint*> found;
    entity().FindComponentsInDescendants(found, false);
    _spawnPoints.assign(found.begin(), found.end());
    _pointsFound = true;
  }

  void SpawnLoop(int count, float delay) {
    if (delay != 0) {
      StartRoutine(SpawnEnumerator(count, delay));
      return;
    }
    for (int i = 0; i < count; ++i) Spawn();
  }

  engine::Routine SpawnEnumerator(int count, float delay) {
    for (int i = 0; i < count; ++i) {
      Spawn();
      co_await engine::WaitSeconds{delay};
    }
  }

  void Spawn() {
    if (!_pointsFound) SetSpawnPoints();
    SpawnPoint* point = NextLivePoint();
    if (!point) {
      // No point below the spawner: nothing can be placed.
      engine::Log::Error("Spawner without spawn points: " + entity().Name());
      return;
    }
    T obj = GetObject();
    if (!obj) return;
    // Making the object ran its handlers, which may have taken points away.
    if ((point = NextLivePoint())) {
      engine::Entity* e = AdjustValues(obj);
      point->spawnObject = e;
      e->transform().SetPosition(point->transform().Position());
    }
    OnSpawnDone(obj);
    IncreaseIndex();
  }

  void IncreaseIndex() {
    _spawnPointIndex += 1;
    if (_spawnPointIndex >= static_cast<int>(_spawnPoints.size())) _spawnPointIndex = 0;
  }

  const std::vector<engine::Ref<SpawnPoint>>& SpawnPoints() const { return _spawnPoints; }
  int SpawnPointIndex() const { return _spawnPointIndex; }

 protected:
  virtual void OnSpawnDone(T spawnObject) = 0;
  virtual T GetObject() = 0;
  virtual void InternalCreate() {}
  virtual void InternalStart() {}
  virtual engine::Entity* AdjustValues(T spawnObject) = 0;

  std::vector<engine::Ref<SpawnPoint>> _spawnPoints;
  int _spawnPointIndex = 0;

 private:
  // The point at the index, or, when that one has gone, the next live one (the index moves to
  // it); none when every point has gone.
  SpawnPoint* NextLivePoint() {
    const int n = static_cast<int>(_spawnPoints.size());
    if (_spawnPointIndex >= n) _spawnPointIndex = 0;
    for (int tried = 0; tried < n; ++tried) {
      if (SpawnPoint* p = _spawnPoints[static_cast<size_t>(_spawnPointIndex)].Get(); p && !p->IsDestroying()) return p;
      IncreaseIndex();
    }
    return nullptr;
  }

  bool _pointsFound = false;
};

template <class T>
class SpawnerComponentBase : public SpawnerBase<T*> {
 protected:
  engine::Entity* AdjustValues(T* spawnObject) override { return &spawnObject->entity(); }
};

template <class T>
class SpawnerComponentWithPoolSimple : public SpawnerComponentBase<T> {
 protected:
  void InternalCreate() override {
    SpawnerComponentBase<T>::InternalCreate();
    if (PoolsManager* manager = PoolsManager::Instance()) _componentPoolSimple = manager->GetMyPoolSimple<T>();
  }
  T* GetObject() override { return _componentPoolSimple.Pull(); }

  ComponentPoolSimple<T> _componentPoolSimple;
};

template <class T, class TLogic>
class SpawnerComponentWithPoolTypeInvolved : public SpawnerComponentBase<T> {
 public:
  void SetSpawnType(TLogic type) { _currentSpawnType = PoolTypeInvolved.GetSpecificType(type); }

 protected:
  void InternalCreate() override {
    SpawnerComponentBase<T>::InternalCreate();
    if (PoolsManager* manager = PoolsManager::Instance()) {
      PoolTypeInvolved = manager->GetMyPoolWithTypeInvolved<T, TLogic>();
    }
  }
  T* GetObject() override { return _currentSpawnType ? PoolTypeInvolved.Pull(_currentSpawnType.Get()) : nullptr; }

  ComponentPoolTypeInvolved<T, TLogic> PoolTypeInvolved;
  engine::Ref<T> _currentSpawnType;
};

template <class T>
class SpawnerComponentWithOutPool : public SpawnerComponentBase<T> {
 protected:
  T* GetObject() override {
    if (!SpawnObject.Exists()) return nullptr;
    engine::Entity* clone = this->world().Clone(SpawnObject->entity());
    T* made = dynamic_cast<T*>(CounterpartOnClone(*clone, *SpawnObject));
    if (!made) this->world().Destroy(clone);  // its creation took the component away
    return made;
  }

  engine::Ref<T> SpawnObject;
};

class SpawnerEntity : public SpawnerBase<engine::Entity*> {
 protected:
  engine::Entity* AdjustValues(engine::Entity* spawnObject) override { return spawnObject; }
};

}  // namespace Structure::Pool_Spawner
