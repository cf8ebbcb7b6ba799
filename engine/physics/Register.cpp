/*
 * Describes the physics components to the type registry, so that their values can be reached by
 * name. Each type names its base, which lets the four collider shapes share what Collider2D
 * declares once. Properties pair a getter with a setter, so a write through them runs the same
 * code as a direct call.
 */
#include "engine/physics/Register.h"

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Type.h"

namespace engine::physics {

void Register() {
    using reflect::Type;
    reflect::EnumNames::Register<RigidbodyType2D>(
        {{"Dynamic", RigidbodyType2D::Dynamic}, {"Kinematic", RigidbodyType2D::Kinematic}, {"Static", RigidbodyType2D::Static}});
    // bodyType and isKinematic write the same stored type, so the later write wins. Setting
    // isKinematic to false gives Dynamic, even for a body that was Static.
    Type<Rigidbody2D>("Rigidbody2D")
        .Base<Component>()
        .Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::set_bodyType)
        .Property("isKinematic", &Rigidbody2D::isKinematic, &Rigidbody2D::set_isKinematic)
        .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::set_gravityScale)
        .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::set_mass)
        .Property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::set_freezeRotation)
        .Property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::set_simulated)
        .Property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::set_velocity)
        .Property("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::set_angularVelocity);
    // friction is bound as a plain member, so writing it runs no setter, unlike isTrigger and
    // offset.
    Type<Collider2D>("Collider2D")
        .Base<Behaviour>()
        .Field("friction", &Collider2D::friction)
        .Property("isTrigger", &Collider2D::isTrigger, &Collider2D::set_isTrigger)
        .Property("offset", &Collider2D::offset, &Collider2D::set_offset);
    Type<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Property("size", &BoxCollider2D::size, &BoxCollider2D::set_size);
    Type<CircleCollider2D>("CircleCollider2D")
        .Base<Collider2D>()
        .Property("radius", &CircleCollider2D::radius, &CircleCollider2D::set_radius);
    Type<EdgeCollider2D>("EdgeCollider2D")
        .Base<Collider2D>()
        .Property("points", &EdgeCollider2D::points, &EdgeCollider2D::set_points);
    Type<PolygonCollider2D>("PolygonCollider2D")
        .Base<Collider2D>()
        .Property("points", &PolygonCollider2D::points, &PolygonCollider2D::set_points);
}

} // namespace engine::physics
