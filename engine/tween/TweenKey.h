#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine::tween {

// What a tween is filed under: a target Object (held weakly; a tween whose Object is destroyed
// stops), a number, a string or any other address. Used for SetTarget/SetId and kill-by-key.
class TweenKey {
public:
    TweenKey() = default;
    TweenKey(const Object* object);
    TweenKey(const Object& object) : TweenKey(&object) {}
    template <class I, class = std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>>
    TweenKey(I number) : kind_(Kind::Number), number_(static_cast<std::int64_t>(number)) {}
    TweenKey(std::string_view text) : kind_(Kind::Text), text_(text) {}
    TweenKey(const char* text) : TweenKey(std::string_view(text)) {}
    TweenKey(const std::string& text) : TweenKey(std::string_view(text)) {}
    // Any other address (a plain field, a non-Object owner). Never dereferenced.
    TweenKey(const void* address) : kind_(address ? Kind::Address : Kind::None),
                                    number_(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(address))) {}

    bool empty() const { return kind_ == Kind::None; }
    bool IsObject() const { return kind_ == Kind::Object; }
    // The live Object behind an Object key, or null (also once it is destroyed).
    Object* object() const;
    bool operator==(const TweenKey& other) const;

private:
    enum class Kind { None, Object, Number, Text, Address };
    Kind kind_ = Kind::None;
    std::int64_t number_ = 0;  // instance id, number or address
    std::string text_;
    std::uint32_t slot_ = 0, generation_ = 0;
};

} // namespace engine::tween
