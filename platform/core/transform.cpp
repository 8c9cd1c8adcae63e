/*
 * Turns local pose values into world ones by walking up the parent chain, and turns world values
 * back into local ones through the parent alone. The setters store a local value and then call
 * Changed, so a watched transform reports after its data is in place. Hierarchy edits work on the
 * owning vectors of the GameObjects, either the parent's children or the scene's roots, which
 * Siblings picks. SetParent ties the two halves together: it reads the world pose, moves
 * ownership, then solves for new local values under the new parent.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace bb {
namespace {
// Translation times rotation times scale, so a point is scaled first, then turned, then moved.
glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1), t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

// Each ancestor multiplies from the left, so the root's matrix ends up leftmost and is applied
// last.
glm::mat4 WorldMatrix(const Transform& t) {
    glm::mat4 m = LocalMatrix(t);
    for (const Transform* p = t.parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
    return m;
}

// The vector that owns this object, or null when it has neither a parent nor an engine. The
// accessors hand out const vectors; the cast is what lets SetSiblingIndex and SetParent reorder
// them.
std::vector<std::unique_ptr<GameObject>>* Siblings(GameObject& g, Engine* engine) {
    if (g.parentObject())
        return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&g.parentObject()->children());
    if (engine)
        return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&engine->scene().roots());
    return nullptr;
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = gameObject().parentObject();
    return p ? &p->transform() : nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent()) t = t->parent();
    return *t;
}

// Column 3 of the world matrix is its translation. A root skips the matrix, since its local
// position is already the world one.
Vector3 Transform::position() const {
    if (!parent()) return localPosition_;
    return Vector3(WorldMatrix(*this)[3]);
}

// Multiplies rotations alone, so scale in the chain has no effect on it. Normalizing removes the
// rounding that builds up over a deep chain.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return glm::normalize(q);
}

// Multiplies per axis and ignores rotations in between, so it is exact only while the axes line
// up. Under a parent scaled (2, 1, 1), a child rolled 90 degrees about z still reports x = 2,
// though its own y axis is the stretched one.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    if (const Transform* par = parent())
        localPosition_ = Vector3(glm::inverse(WorldMatrix(*par)) * glm::vec4(p, 1));
    else
        localPosition_ = p;
    Changed(false);
}

void Transform::SetRotation(const Quaternion& q) {
    if (const Transform* par = parent())
        localRotation_ = glm::normalize(glm::inverse(par->rotation()) * q);
    else
        localRotation_ = glm::normalize(q);
    Changed(false);
}

// Ancestors are marked too because moving one of them moves this transform. Those gained by a
// later SetParent are not marked until Watch is called again.
void Transform::Watch() {
    for (Transform* t = this; t; t = t->parent()) t->watched_ = true;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(WorldMatrix(*this) * glm::vec4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(WorldMatrix(*this)) * glm::vec4(world, 1));
}

// In Self space the delta is turned by the world rotation but not scaled: one unit forward is one
// world unit even under a scaled parent.
void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

// The side of the product picks the axes: on the right the turn is about the object's own axes, on
// the left about the world's.
void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion e = math::Euler(eulers);
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * e);
        Changed(false);
    } else
        SetRotation(e * rotation());
}

// An axis of almost no length gives no direction to turn about, so nothing changes. SetPosition
// leaves the rotation alone, so rotation() on the last line still reads the old one.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    if (glm::length(axis) < 1e-9f) return;
    Quaternion q = math::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;  // already there: keep facing where it faced
    SetRotation(math::LookRotation(dir, up));
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform& Transform::GetChild(int index) const {
    auto& kids = gameObject().children();
    if (index < 0 || index >= static_cast<int>(kids.size()))
        throw std::out_of_range("Transform child out of bounds: " + std::to_string(index) + " of " +
                                std::to_string(kids.size()) + " on '" + gameObject().path() + "'");
    return kids[index]->transform();
}

// An object without an owning list counts as its own single sibling.
int Transform::SiblingCount() const {
    auto* sib = Siblings(gameObject(), gameObject().engine_);
    return sib ? static_cast<int>(sib->size()) : 1;
}

int Transform::GetSiblingIndex() const {
    auto* sib = Siblings(gameObject(), gameObject().engine_);
    if (!sib) return 0;
    for (size_t i = 0; i < sib->size(); ++i)
        if ((*sib)[i].get() == &gameObject()) return static_cast<int>(i);
    return 0;
}

// The index means the place after the move and is clamped to the list. With x, y, z, moving z to 0
// gives z, x, y.
void Transform::SetSiblingIndex(int index) {
    auto* sib = Siblings(gameObject(), gameObject().engine_);
    if (!sib || sib->empty()) return;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib->size()) - 1);
    // Held in a local so that erasing the emptied slot does not destroy the object. After the
    // erase, the largest clamped index equals the list's size, which is a valid place to insert.
    auto item = std::move((*sib)[from]);
    sib->erase(sib->begin() + from);
    sib->insert(sib->begin() + index, std::move(item));
}

// A transform counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& g = gameObject();
    if (newParent == parent()) return;
    // A cycle would cut the subtree off from the scene's roots, and the loops that follow parent()
    // would never end.
    if (newParent && newParent->IsChildOf(*this)) {
        Debug::Log("Cannot make '" + g.path() + "' a child of its own descendant '" +
                   newParent->gameObject().path() + "'");
        return;
    }
    Engine* engine = g.engine_;
    if (newParent && (newParent->gameObject().engine_ != engine)) {
        throw std::logic_error("SetParent across scenes: '" + g.name() + "'");
    }
    // Must be looked up before parent_ changes, because Siblings goes by the current parent.
    auto* from = Siblings(g, engine);
    if (!from)
        throw std::logic_error("SetParent on an object that has no owner: '" + g.name() + "'");
    // Read while the old parents are still in place; after the move these calls would give values
    // under the new one.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();

    auto it = std::find_if(from->begin(), from->end(), [&](auto& p) { return p.get() == &g; });
    // Keeps the object alive between leaving the old list and joining the new one.
    std::unique_ptr<GameObject> self = std::move(*it);
    from->erase(it);
    g.parent_ = newParent ? &newParent->gameObject() : nullptr;
    if (g.parent_)
        g.parent_->children_.push_back(std::move(self));
    else
        engine->scene_->roots_.push_back(std::move(self));

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides the new parent's scale out: a world scale of 2 under a parent of 4 becomes 0.5.
        // An axis where the parent's scale is zero keeps the world value instead of dividing.
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Passing true gets the new parent reported even if SetPosition above has already used up the
    // single report.
    Changed(true);
    if (engine)
        engine->OnActiveChanged(g);
    else
        g.activeInHierarchy_ = g.activeSelf_ && (!g.parent_ || g.parent_->activeInHierarchy_);
}

// Takes the first child in sibling order at each step. Empty parts are skipped, so "/Panel//OK"
// works like "Panel/OK", and an empty path returns this transform.
Ref<Transform> Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto& ch : t->gameObject().children())
            if (ch->name() == part && !ch->pendingDestroy()) {
                next = &ch->transform();
                break;
            }
        // There is no backtracking: if the first "Panel" has no "OK", a second "Panel" is not
        // tried.
        if (!next) return {};
        t = next;
    }
    return Ref<Transform>(const_cast<Transform*>(t));
}

}  // namespace bb
