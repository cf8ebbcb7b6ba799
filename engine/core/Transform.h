#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale of an object, relative to its parent. Rotation is kept as
// Euler angles in degrees; only the z angle turns the object in the plane (the game is 2D),
// so world x/y angles are the plain sums along the parent chain.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) {
        localEuler_ = e;
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    Vector3 lossyScale() const;

    // World-space axes of the object.
    Vector3 right() const;
    Vector3 up() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(float zDegrees) {
        localEuler_.z += zDegrees;
        Touch();
    }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;

    // Every change of a local pose or parent takes the next number of one running count, so
    // a reader that noted Epoch() can tell whether the world pose may have moved since.
    static std::uint64_t Epoch() { return epoch_; }
    bool ChangedSince(std::uint64_t epoch) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->stamp_ > epoch) return true;
        return false;
    }

private:
    friend class GameObject;
    friend class World;
    void Detach();
    void Touch() { stamp_ = ++epoch_; }

    static inline std::uint64_t epoch_ = 0;
    std::uint64_t stamp_ = 0;

    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace engine
