/*
 * Places a camera by asking where its viewport currently puts the followed point and shifting the
 * camera by the difference. LateUpdate eases towards that place, while forceFocus goes there in
 * one step. Both need a target and a camera and do nothing without them.
 */
#include "gameplay/camera/CameraFollow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "engine/render/Camera.h"

using engine::Vector3;
using engine::render::Camera;

Camera* CameraFollow::ownCamera() const {
    if (auto* cam = gameObject().GetComponent<Camera>()) return cam;
    return Camera::main();
}

void CameraFollow::Awake() { setUp(); }

void CameraFollow::setUp() {
    engine::GameObject* hero = engine::GameObject::FindWithTag("Hero");
    _target = hero ? &hero->transform() : nullptr;
    _followHorizontal = true;
    _followVertical = true;
}

Vector3 CameraFollow::destination(const Camera& cam, Vector3 followed, float viewportX) const {
    const Vector3 camPos = transform().position();
    const Vector3 v = cam.WorldToViewportPoint(followed);
    // With a view 20 units wide centred on x 0, viewport x 0.1 is world x -8, so a hero at 5 sends
    // the camera to 0 + (5 - -8) = 13. With vertical following off, v.y is kept, so a.y equals
    // followed.y and the height does not change, apart from the floor at 0.
    const Vector3 a = cam.ViewportToWorldPoint({viewportX, _followVertical ? 0.5f : v.y, v.z});
    Vector3 d;
    d.x = _followHorizontal ? camPos.x + (followed.x - a.x) : camPos.x;
    d.y = std::max(0.f, camPos.y + (followed.y - a.y));
    d.z = camPos.z + (followed.z - a.z);
    return d;
}

void CameraFollow::LateUpdate() {
    engine::Transform* target = _target.get();
    Camera* cam = ownCamera();
    if (!target || !cam) return;
    const Vector3 d = destination(*cam, target->position(), 0.1f);
    transform().SetPosition(Vector3::SmoothDamp(transform().position(), d, velocity, dampTime,
                                                 static_cast<float>(engine::Time::deltaTime())));
}

void CameraFollow::forceFocus() {
    // Looks the hero up again if it was not found at Awake; that lookup also sets both follow
    // switches again.
    if (!_target) setUp();
    engine::Transform* target = _target.get();
    Camera* cam = ownCamera();
    if (!target || !cam) return;
    transform().SetPosition(destination(*cam, target->position(), 0.1f));
}

void CameraFollow::Register() {
    engine::reflect::Type<CameraFollow>("CameraFollow")
        .Base<engine::Behaviour>()
        .Field("dampTime", &CameraFollow::dampTime)
        .Field("_followHorizontal", &CameraFollow::_followHorizontal)
        .Field("_followVertical", &CameraFollow::_followVertical)
        .Method("forceFocus", &CameraFollow::forceFocus)
        .Method("StopFollowingHorizontal", &CameraFollow::StopFollowingHorizontal)
        .Method("StopFollowingVertical", &CameraFollow::StopFollowingVertical);
}
