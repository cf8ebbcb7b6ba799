/*
 * Builds the runtime description of a component class, so that tools and message calls can reach
 * its fields and methods by name. Constructing the builder adds a record to the Registry, and the
 * chained calls fill that record in. Typed member pointers are wrapped in closures that take a
 * plain Component, which hides the class from callers. A call's argument arrives as std::any and
 * is converted by AnyTo; its result leaves as text through ResultText. The attribute calls act on
 * the entry added last, so their place in the chain matters.
 */
#pragma once
#include <any>
#include <charconv>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::reflect {

namespace detail {
// Loose argument conversion for messages and debug calls: numbers convert among themselves,
// a C string becomes std::string.
template <class A>
bool AnyTo(const std::any& in, A& out) {
    using D = std::decay_t<A>;
    // The pointer form of any_cast gives null on another type instead of throwing, so each attempt
    // can fall through to the next.
    if (auto* p = std::any_cast<D>(&in)) { out = *p; return true; }
    // Only the source types listed here convert; an unsigned value, for one, fits only an unsigned
    // parameter. The casts truncate: a double 2.9 given to an int parameter arrives as 2.
    if constexpr (std::is_arithmetic_v<D>) {
        if (auto* p = std::any_cast<int>(&in)) { out = static_cast<D>(*p); return true; }
        if (auto* p = std::any_cast<float>(&in)) { out = static_cast<D>(*p); return true; }
        if (auto* p = std::any_cast<double>(&in)) { out = static_cast<D>(*p); return true; }
        if (auto* p = std::any_cast<bool>(&in)) { out = static_cast<D>(*p); return true; }
        if (auto* p = std::any_cast<long>(&in)) { out = static_cast<D>(*p); return true; }
    }
    if constexpr (std::is_same_v<D, std::string>) {
        if (auto* p = std::any_cast<const char*>(&in)) { out = *p; return true; }
    }
    // Nothing fitted, and `out` still holds what the caller put there.
    return false;
}

// The text form of a returned value: strings as they are, booleans as True or False, numbers
// as the shortest text that reads back the same.
template <class R>
std::optional<std::string> ResultText(const R& value) {
    using D = std::decay_t<R>;
    // bool has to be tested before the integral case, which it also satisfies; there true would
    // come out as "1".
    if constexpr (std::is_same_v<D, bool>) {
        return std::string(value ? "True" : "False");
    } else if constexpr (std::is_same_v<D, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<D, const char*>) {
        // A null pointer gives no text, since a std::string cannot be built from one.
        return value ? std::optional<std::string>(value) : std::nullopt;
    } else if constexpr (std::is_integral_v<D>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<D>) {
        char text[32];
        // to_chars writes no terminating zero, so the string is cut at done.ptr. For 0.1f the text
        // is "0.1".
        const auto done = std::to_chars(text, text + sizeof(text), value);
        return std::string(text, done.ptr);
    } else if constexpr (std::is_enum_v<D>) {
        return std::to_string(static_cast<std::underlying_type_t<D>>(value));
    } else {
        return std::nullopt;
    }
}

template <class R, class Call>
void RunAndKeep(Component& c, Call&& call, std::optional<std::string>* result) {
    // A coroutine is handed to the component to run and leaves `result` untouched, as a void
    // method does.
    if constexpr (std::is_same_v<R, Coroutine>) {
        c.StartCoroutine(call());
    } else if constexpr (std::is_void_v<R>) {
        call();
    } else {
        // `auto` drops references, so a method returning a reference has its value copied before
        // it is turned into text.
        auto value = call();
        if (result) *result = ResultText<R>(value);
    }
}
} // namespace detail

// Registers a component type: Type<HeroController>("HeroController").Base<Behaviour>()
//     .Field("MaxSpeed", &HeroController::MaxSpeed).Method("Jump", &HeroController::Jump);
template <class T>
class Type {
public:
    explicit Type(std::string name) : info_(Registry::Add(std::move(name), std::type_index(typeid(T)))) {
        if constexpr (std::is_base_of_v<Component, T>) info_.callbacks = GameObject::CallbacksOf<T>();
        // The test is made at compile time because `new T()` would not compile for an abstract
        // class or one without a default constructor.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info_.factory = [] { return std::unique_ptr<Component>(new T()); };
    }

    template <class B>
    Type& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // The lookup gives null for a class not registered yet, so the base must be registered
        // first for inherited members to be found.
        info_.base = Registry::Find(std::type_index(typeid(B)));
        return *this;
    }

    // C is deduced apart from T because a pointer to an inherited member has the type of the class
    // that declares it, even when written as &T::member.
    template <class C, class F>
    Type& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTypeName<F>();
        // The cast to T is unchecked: the component passed in must really be a T.
        f.read = [member](Component& c, const json& j, scene::LoadContext& ctx) {
            return FieldCodec<F>::Read(static_cast<T&>(c).*member, j, ctx);
        };
        f.write = [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field reached through a getter and a setter.
    template <class F>
    Type& Property(std::string name, F (T::*get)() const, void (T::*set)(F)) {
        using D = std::decay_t<F>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTypeName<D>();
        f.read = [get, set](Component& c, const json& j, scene::LoadContext& ctx) {
            // The codec works on a local copy, and the setter runs only after a successful read,
            // so a bad value never reaches the component.
            D v = (static_cast<T&>(c).*get)();
            if (!FieldCodec<D>::Read(v, j, ctx)) return false;
            (static_cast<T&>(c).*set)(v);
            return true;
        };
        f.write = [get](const Component& c) { return FieldCodec<D>::Write((static_cast<const T&>(c).*get)()); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C, class R>
    Type& Method(std::string name, R (C::*fn)()) {
        return AddMethod(std::move(name), 0, [fn](Component& c, const std::any&, std::optional<std::string>* result) {
            detail::RunAndKeep<R>(c, [&] { return (static_cast<T&>(c).*fn)(); }, result);
            return true;
        });
    }
    template <class C, class R>
    Type& Method(std::string name, R (C::*fn)() const) {
        return AddMethod(std::move(name), 0, [fn](Component& c, const std::any&, std::optional<std::string>* result) {
            if constexpr (std::is_void_v<R>) {
                (static_cast<const T&>(c).*fn)();
            } else {
                auto value = (static_cast<const T&>(c).*fn)();
                // The text is made only when the caller asked for it; plain invoke passes null
                // here.
                if (result) *result = detail::ResultText<R>(value);
            }
            return true;
        });
    }
    template <class C, class R, class A>
    Type& Method(std::string name, R (C::*fn)(A)) {
        AddMethod(std::move(name), 1, [fn](Component& c, const std::any& arg, std::optional<std::string>* result) {
            std::decay_t<A> value{};
            // An empty argument is accepted and the method gets a value-initialised one, such as 0
            // for an int. An argument of the wrong type returns false before the method is called.
            if (arg.has_value() && !detail::AnyTo(arg, value)) return false;
            detail::RunAndKeep<R>(c, [&] { return (static_cast<T&>(c).*fn)(value); }, result);
            return true;
        });
        // AddMethod has just pushed this method, so back() is its record.
        info_.methods.back().argType = std::type_index(typeid(std::decay_t<A>));
        return *this;
    }

    // Marks the method registered last (e.g. as a debug command).
    Type& Attribute(std::string attribute) {
        if (!info_.methods.empty()) info_.methods.back().attributes.push_back(std::move(attribute));
        return *this;
    }

    // Marks the field registered last (a tool's hint; the loader ignores it).
    Type& FieldAttribute(std::string attribute) {
        if (!info_.fields.empty()) info_.fields.back().attributes.push_back(std::move(attribute));
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    Type& AddMethod(std::string name, int arity,
                    std::function<bool(Component&, const std::any&, std::optional<std::string>*)> invoke) {
        MethodInfo m;
        m.name = std::move(name);
        m.arity = arity;
        // This closure takes its own copy of `invoke`, so it must be made before the next line
        // moves the original away.
        m.invoke = [invoke](Component& c, const std::any& arg) { return invoke(c, arg, nullptr); };
        m.invokeForResult = std::move(invoke);
        info_.methods.push_back(std::move(m));
        return *this;
    }
    TypeInfo& info_;
};

} // namespace engine::reflect
