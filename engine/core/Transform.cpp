/*
 * Computes world poses from local ones by walking the parent links on each call; no world pose is
 * stored. Points go up the chain through Apply and come back from the root down through Unapply,
 * while angles add up and scales multiply. World setters convert into the parent's space, store
 * the local value and take a new stamp with Touch. Reparenting also keeps child lists, the World's
 * root lists and the active state in step.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {

// Local-to-parent mapping of a point: scale, then rotate about z, then translate.
// cos and sin of an angle in radians; no turn (the common case) needs no library call.
void Turn(float a, float& c, float& sn) {
    if (a == 0) {
        c = 1;
        sn = a;  // sin keeps the sign of a zero
        return;
    }
    c = std::cos(a);
    sn = std::sin(a);
}

// Scale 2, z angle 90 and position (10, 0) take the point (1, 0) to (2, 0), turn it to (0, 2) and
// land on (10, 2).
Vector3 Apply(const Transform& t, Vector3 p) {
    Vector3 s = t.localScale();
    float a = t.localEulerAngles().z * Mathf::Deg2Rad;
    float c, sn;
    Turn(a, c, sn);
    float x = p.x * s.x, y = p.y * s.y;
    Vector3 lp = t.localPosition();
    return {lp.x + x * c - y * sn, lp.y + x * sn + y * c, lp.z + p.z * s.z};
}

// Undoes Apply in reverse order: translation, rotation by the negated angle, then scale. An axis
// with scale 0 has no inverse and yields 0.
Vector3 Unapply(const Transform& t, Vector3 p) {
    Vector3 lp = t.localPosition();
    float x = p.x - lp.x, y = p.y - lp.y, z = p.z - lp.z;
    float a = -t.localEulerAngles().z * Mathf::Deg2Rad;
    float c, sn;
    Turn(a, c, sn);
    float rx = x * c - y * sn, ry = x * sn + y * c;
    Vector3 s = t.localScale();
    return {s.x != 0 ? rx / s.x : 0.f, s.y != 0 ? ry / s.y : 0.f, s.z != 0 ? z / s.z : 0.f};
}

} // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_) p = Apply(*t, p);
    return p;
}

// Links lead only upward, but undoing must begin at the root, so the chain is gathered first. With
// 18 levels, entries 16 and 17 sit at farChain[0] and [1], and the loop reads 17 first.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The chain from the root down, on the stack for the usual few levels.
    constexpr std::size_t kNear = 16;
    const Transform* nearChain[kNear];
    std::vector<const Transform*> farChain;
    std::size_t n = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        if (n < kNear) nearChain[n] = t;
        else farChain.push_back(t);
        ++n;
    }
    Vector3 p = world;
    for (std::size_t i = n; i-- > 0;) p = Unapply(i < kNear ? *nearChain[i] : *farChain[i - kNear], p);
    return p;
}

Vector3 Transform::TransformDirection(Vector3 local) const {
    float a = eulerAngles().z * Mathf::Deg2Rad;
    float c, s;
    Turn(a, c, s);
    return {local.x * c - local.y * s, local.x * s + local.y * c, local.z};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Vector3 Transform::eulerAngles() const {
    Vector3 e = localEuler_;
    for (const Transform* t = parent_; t; t = t->parent_) e += t->localEuler_;
    return e;
}

void Transform::SetEulerAngles(Vector3 e) {
    localEuler_ = parent_ ? e - parent_->eulerAngles() : e;
    Touch();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

Vector3 Transform::right() const { return TransformDirection({1, 0, 0}); }
Vector3 Transform::up() const { return TransformDirection({0, 1, 0}); }

// A local delta is turned but not scaled, so its length counts in world units.
void Transform::Translate(Vector3 delta, bool worldSpace) {
    if (worldSpace) SetPosition(position() + delta);
    else SetPosition(position() + TransformDirection(delta));
}

// Leaves the object in no child list and no root list; the caller must place or free it, as
// SetParent and FreeObject do.
void Transform::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    Touch();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;  // would make a cycle
    // Pose and active state must be read before Detach, while the old parents still count.
    Vector3 wp = position(), we = eulerAngles(), ws = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();
    Detach();
    World::Current().OnReparent(gameObject(), newParent ? &newParent->gameObject() : nullptr);
    parent_ = newParent;
    Touch();
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetEulerAngles(we);
        // World scale 6 under a parent of 2 gives a local 3. A parent axis of 0 allows no
        // quotient, so the world value is stored.
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // Comes last, so the hooks it may send see the finished hierarchy and pose.
    World::Current().OnActiveChanged(gameObject(), wasActive);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Each part takes the first child of that name and does not go back to try a later namesake. An
// empty path finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) { next = c; break; }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return World::Current().RootIndex(gameObject());
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the highest index is the end of the shortened list: with 4
    // children, 9 becomes 3.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    World::Current().HierarchyChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

} // namespace engine
