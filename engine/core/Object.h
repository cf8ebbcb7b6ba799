#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

// Base of everything a weak handle can point at (objects and components). Each instance
// owns a slot in a handle table; the slot's generation changes when the instance dies,
// so handles to it read null from then on. Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run, never reused.
    std::int64_t GetInstanceID() const { return instanceId_; }
    std::uint32_t HandleSlot() const { return slot_; }
    std::uint32_t HandleGeneration() const { return generation_; }

    // The live instance behind a handle, or null. Inline: every weak handle read comes here.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
    static Object* FindByInstanceID(std::int64_t id);

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
    std::int64_t instanceId_;
};

namespace detail {
struct HandleSlot {
    Object* target = nullptr;
    std::uint32_t generation = 1;
};
// The handle table's slots as they are now (moved when the table grows).
inline const HandleSlot* g_handleSlots = nullptr;
inline std::uint32_t g_handleSlotCount = 0;
} // namespace detail

inline Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= detail::g_handleSlotCount) return nullptr;
    const detail::HandleSlot& s = detail::g_handleSlots[slot];
    return s.generation == generation ? s.target : nullptr;
}

// A weak handle: reads null once its target is destroyed. Cheap to copy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Set(other.get()); }

    T* get() const {
        if (slot_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(slot_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { slot_ = generation_ = 0; }

private:
    void Set(T* target) {
        if (!target) return;
        const Object* o = target;
        slot_ = o->HandleSlot();
        generation_ = o->HandleGeneration();
    }
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine
