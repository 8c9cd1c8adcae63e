#pragma once
// Making objects at run time: copies of a template or of an object already in the scene. The
// copy is active at once (Awake and OnEnable run inside the call, after it is placed) and acts
// from the next frame.
#include "platform/core/assets.h"
#include "platform/core/engine.h"

namespace bb {

Ref<GameObject> Instantiate(const Template& original, Transform* parent = nullptr);
Ref<GameObject> Instantiate(const Template& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
// Copies the object with its children and every registered field; references into the copied
// tree point at the copy, references outside it stay as they were.
Ref<GameObject> Instantiate(const GameObject& original, Transform* parent = nullptr);
Ref<GameObject> Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);

// The object tree as scene-file JSON (ids "#SERIAL"); references outside the tree are written
// as "@SERIAL" and listed in `outside`.
Json SerializeTree(const GameObject& root, std::unordered_map<std::string, GameObject*>* outside);

}  // namespace bb
