#pragma once
// The bookkeeping of free and handed-out pool members, apart from anything about entities:
// three callbacks (create, enter, exit) do the scene work.
#include <algorithm>
#include <functional>
#include <vector>

namespace Structure::Pool_Spawner {

template <class T>
class PoolLogicBase {
 public:
  PoolLogicBase(std::function<void(T)> onEnterPool, std::function<void(T)> onExitPool, int)
      : OnEnterPool(std::move(onEnterPool)), OnExitPool(std::move(onExitPool)) {}
  virtual ~PoolLogicBase() = default;
  virtual void PushInternal(T member) = 0;
  virtual void Push(T member) = 0;

  std::function<void(T)> OnEnterPool;
  std::function<void(T)> OnExitPool;
};

// Last in, first out. A pull on an empty stack creates a member that skips the exit callback.
template <class T>
class PoolLogicSimple final : public PoolLogicBase<T> {
 public:
  PoolLogicSimple(std::function<T()> onCreate, std::function<void(T)> onEnterPool,
                  std::function<void(T)> onExitPool, int initialSpawnCount)
      : PoolLogicBase<T>(std::move(onEnterPool), std::move(onExitPool), initialSpawnCount),
        _onCreate(std::move(onCreate)) {}

  void CreateMultiple(int count) {
    for (int i = 0; i < count; ++i) PushInternal(_onCreate());
  }
  T Pull() {
    if (_objectStack.empty()) return _onCreate();
    T member = _objectStack.back();
    _objectStack.pop_back();
    this->OnExitPool(member);
    return member;
  }
  void Push(T member) override { PushInternal(member); }
  void PushInternal(T member) override {
    _objectStack.push_back(member);
    this->OnEnterPool(member);
  }
  size_t FreeCount() const { return _objectStack.size(); }

 private:
  std::vector<T> _objectStack;
  std::function<T()> _onCreate;
};

// Members sorted by key: a pull takes the first free member of the asked key, in creation order.
template <class T, class TLogic>
class PoolLogicWithType final : public PoolLogicBase<T> {
 public:
  PoolLogicWithType(std::function<T(T)> onCreate, std::function<void(T)> onEnterPool,
                    std::function<void(T)> onExitPool, int initialSpawnCount)
      : PoolLogicBase<T>(std::move(onEnterPool), std::move(onExitPool), initialSpawnCount),
        _onCreate(std::move(onCreate)) {}

  int GetActiveObjects() const { return static_cast<int>(_activeObjects.size()); }
  void CreateMultiple(const std::vector<T>& objectsSpawn, int count) {
    for (T tmpl : objectsSpawn) {
      for (int i = 0; i < count; ++i) PushInternal(_onCreate(tmpl));
    }
  }
  T Pull(T spawnType) {
    for (T member : _objectList) {
      if (!IsActive(member) && member->TypeForPool() == spawnType->TypeForPool()) {
        this->OnExitPool(member);
        _activeObjects.push_back(member);
        return member;
      }
    }
    T member = _onCreate(spawnType);
    _objectList.push_back(member);
    _activeObjects.push_back(member);
    return member;
  }
  void Push(T member) override {
    auto it = std::find(_activeObjects.begin(), _activeObjects.end(), member);
    if (it != _activeObjects.end()) _activeObjects.erase(it);
    this->OnEnterPool(member);
  }
  void PushInternal(T member) override {
    _objectList.push_back(member);
    this->OnEnterPool(member);
  }

 private:
  bool IsActive(const T& member) const {
    return std::find(_activeObjects.begin(), _activeObjects.end(), member) != _activeObjects.end();
  }

  std::vector<T> _objectList;
  std::vector<T> _activeObjects;  // handed out; few, and a typed pull scans anyway
  std::function<T(T)> _onCreate;
};

}  // namespace Structure::Pool_Spawner
