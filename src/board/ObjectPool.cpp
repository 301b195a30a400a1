/*
 * Lends out copies of one template and takes them back instead of destroying them. A copy leaves
 * through GetObject and comes home through ReturnObject, reached directly, by ReturnToPool, by the
 * timer in AutoKillPooled or by Reset. The PooledObject added to each new copy is the link back,
 * and instances lists the ready copies, not those handed out.
 */
#include "board/ObjectPool.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/log/Log.h"
#include "platform/time/GameTime.h"

namespace tb {

void ObjectPool::Initialize() {
    // Tops the ready copies up: a pool started again (a scene kept for the
    // next level) does not grow with every start.
    for (int i = static_cast<int>(instances.size()); i < InitialSize; ++i) {
        GameObject* copy = CreateInstance();
        if (!copy) {
            return;
        }
        copy->SetActive(false);
        instances.push_back(copy);
    }
}

GameObject* ObjectPool::GetObject() {
    GameObject* obj = nullptr;
    while (!instances.empty() && !obj) {
        obj = instances.back();
        instances.pop_back();
        // A ready copy can have been destroyed while it waited; it is dropped and the next one
        // tried, until a new copy has to be made.
        if (obj->IsDestroyed()) {
            obj = nullptr;
        }
    }
    if (!obj) {
        obj = CreateInstance();
        if (!obj) {
            return nullptr;
        }
    }
    obj->SetActive(true);
    return obj;
}

void ObjectPool::ReturnObject(GameObject& obj) {
    obj.SetActive(false);
    // A copy listed twice would later be handed to two callers at once.
    if (std::find(instances.begin(), instances.end(), &obj) == instances.end()) {
        instances.push_back(&obj);
    }
}

void ObjectPool::Reset() {
    if (static_cast<int>(instances.size()) >= made) {
        return;  // every copy made is ready: none is handed out
    }
    objectsToReturn.clear();
    for (PooledObject* pooled : gameObject().GetComponentsInChildren<PooledObject>(true)) {
        GameObject& copy = pooled->gameObject();
        // The Pool check leaves out copies of other pools nested under this object. With 5 made
        // and 3 ready, the 2 still active are collected.
        if (pooled->Pool == this && copy.activeSelf()) {
            objectsToReturn.push_back(&copy);
        }
    }
    for (GameObject* copy : objectsToReturn) {
        ReturnObject(*copy);
    }
}

GameObject* ObjectPool::CreateInstance() {
    GameObject* copy = Resources::Instantiate(Prefab, &transform());
    if (!copy) {
        Log::Error(
            fmt::format("Pool \"{}\" cannot make a copy of \"{}\"", gameObject().name(), Prefab));
        return nullptr;
    }
    copy->AddComponent<PooledObject>().Pool = this;
    ++made;
    return copy;
}

void AutoKillPooled::Awake() {
    pooledObject = gameObject().GetComponent<PooledObject>();
}

void AutoKillPooled::OnEnable() {
    accTime = 0.0f;
}

void AutoKillPooled::Update() {
    accTime += GameTime::deltaTime();
    if (accTime >= Delay) {
        // Awake can run during instantiation, before CreateInstance has added the PooledObject, so
        // the lookup is tried again here.
        if (!pooledObject) {
            pooledObject = gameObject().GetComponent<PooledObject>();
        }
        if (pooledObject && pooledObject->Pool) {
            pooledObject->Pool->ReturnObject(gameObject());
        } else {
            gameObject().SetActive(false);
        }
    }
}

bool ReturnToPool(GameObject& obj) {
    PooledObject* pooled = obj.GetComponent<PooledObject>();
    if (!pooled || !pooled->Pool) {
        obj.SetActive(false);
        return false;
    }
    pooled->Pool->ReturnObject(obj);
    return true;
}

}  // namespace tb
