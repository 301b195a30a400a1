#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tb {

class ObjectPool;

// Marks a visual made by a pool and names the pool it goes back to.
class PooledObject : public Component {
  public:
    ObjectPool* Pool = nullptr;
};

// Keeps copies of one template for reuse, so that play creates and destroys
// no visuals. Copies live under the pool's own object; inactive copies wait
// on a stack, the last returned being the first reused.
class ObjectPool : public Behaviour {
  public:
    std::string Prefab;  // resource path of the template (see Resources)
    int InitialSize = 0;

    // Makes copies, each inactive and ready, until InitialSize are ready.
    void Initialize();
    // A ready copy (a new one when none is left), activated.
    GameObject* GetObject();
    // Deactivates the copy and keeps it for reuse; returning twice keeps it once.
    void ReturnObject(GameObject& obj);
    // Returns every handed-out copy found under the pool's object.
    void Reset();

    int ReadyCount() const { return static_cast<int>(instances.size()); }

  private:
    GameObject* CreateInstance();

    std::vector<GameObject*> instances;
    std::vector<GameObject*> objectsToReturn;
    int made = 0;  // copies this pool has made
};

// Returns its visual to its pool Delay seconds after each activation (the
// destruction effects).
class AutoKillPooled : public Behaviour {
  public:
    float Delay = 2.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    PooledObject* pooledObject = nullptr;
    float accTime = 0.0f;
};

// Sends a pooled visual back to the pool that made it; false when it has none.
bool ReturnToPool(GameObject& obj);

}  // namespace tb
