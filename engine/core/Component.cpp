/*
 * Forwards component calls to the owning GameObject or to the current World, which keeps the
 * delayed invokes and coroutines. The GameObject forwards use gameObject_ unchecked, so the
 * component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

Component::~Component() = default;

std::uint32_t detail::ComponentTypeIndex(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::uint32_t> numbers;
    std::lock_guard lock(mutex);
    // The size is read before the insertion, so new types get 0, 1, 2 and so on, and a known type
    // keeps its number. CastTable uses these numbers as vector indexes, so gaps would waste space.
    auto [it, added] = numbers.try_emplace(std::type_index(type), static_cast<std::uint32_t>(numbers.size()));
    return it->second;
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

// typeid on *this yields the most derived class, not Component.
const reflect::TypeInfo* Component::Type() const { return reflect::Registry::Find(std::type_index(typeid(*this))); }

bool Component::SendMessage(std::string_view method, const std::any& arg) const {
    return gameObject_->SendMessage(method, arg);
}

bool Component::SendMessageUpwards(std::string_view method, const std::any& arg) const {
    return gameObject_->SendMessageUpwards(method, arg);
}

void Component::Invoke(std::string_view method, float delay) {
    // A rate of 0 means a single call.
    World::Current().AddInvoke(*this, std::string(method), delay, 0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    World::Current().AddInvoke(*this, std::string(method), delay, rate);
}

// An empty name selects all of this component's invokes. The overloads that take a name therefore
// refuse an empty one, which would otherwise cancel or match everything.
void Component::CancelInvoke() { World::Current().CancelInvokes(*this, {}); }
void Component::CancelInvoke(std::string_view method) {
    if (!method.empty()) World::Current().CancelInvokes(*this, method);
}
bool Component::IsInvoking(std::string_view method) const { return !method.empty() && World::Current().HasInvoke(*this, method); }
bool Component::IsInvoking() const { return World::Current().HasInvoke(*this, {}); }

CoroutineId Component::StartCoroutine(Coroutine routine) { return World::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(CoroutineId id) { World::Current().StopRoutine(id); }
void Component::StopAllCoroutines() { World::Current().StopRoutines(*this); }

void Behaviour::set_enabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the World is told, so SelfEnabled already gives the new value. On an
    // unattached component only the flag changes.
    enabled_ = on;
    if (gameObject_) World::Current().OnBehaviourSwitched(*this);
}

} // namespace engine
