#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Brackenfold {

using SubscriptionId = std::uint64_t;

// A multicast event: handlers run synchronously, in subscription order, when it is raised.
// A raise walks a snapshot of the list: a handler added during a raise first runs at the
// next raise, and one removed during a raise (its owner destroyed meanwhile, say) is no
// longer called in this one. Subscribing a handler twice makes it run twice. Main thread only.
template <class... Args>
class MulticastEvent final {
    // Declared before Scoped names it, which Clang requires.
    struct State;

public:
    using Handler = std::function<void(Args...)>;

    MulticastEvent() : state_(std::make_shared<State>()) {}
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;

    // Adds one subscription; the id removes exactly that one.
    SubscriptionId Add(Handler handler) { return Push(std::move(handler), nullptr, {}); }

    // Adds `method` bound to `target`; Remove(target, method) takes it off again.
    template <class T>
    SubscriptionId Add(T* target, void (T::*method)(Args...)) {
        return Push([target, method](Args... args) { (target->*method)(args...); }, target, KeyOf(method));
    }

    // Removes that subscription; false (and nothing changes) when it is not subscribed.
    bool Remove(SubscriptionId id) { return Detach(*state_, id); }

    // Removes the most recent occurrence of `method` bound to `target`; nothing when absent.
    template <class T>
    bool Remove(T* target, void (T::*method)(Args...)) {
        auto key = KeyOf(method);
        auto& list = state_->entries;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if ((*it)->target != target || (*it)->key != key) continue;
            return Remove((*it)->id);
        }
        return false;
    }

    void Raise(Args... args) const {
        const auto snapshot = state_->entries;
        for (const auto& entry : snapshot)
            if (!entry->removed) entry->handler(args...);
    }

    bool HasHandlers() const { return !state_->entries.empty(); }
    std::size_t Count() const { return state_->entries.size(); }
    void Clear() {
        for (auto& e : state_->entries) e->removed = true;
        state_->entries.clear();
    }

    // Unsubscribes when it goes out of scope: keep it as a member of the listener, so a
    // destroyed listener is never called. Safe to outlive the event.
    class Scoped final {
    public:
        Scoped() = default;
        Scoped(MulticastEvent& event, Handler handler) : state_(event.state_), id_(event.Add(std::move(handler))) {}
        Scoped(Scoped&& other) noexcept : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
        Scoped& operator=(Scoped&& other) noexcept {
            if (this != &other) {
                Reset();
                state_ = std::move(other.state_);
                id_ = std::exchange(other.id_, 0);
            }
            return *this;
        }
        ~Scoped() { Reset(); }
        void Reset() {
            if (auto s = state_.lock(); s && id_ != 0) Detach(*s, id_);
            state_.reset();
            id_ = 0;
        }
        bool Active() const { return id_ != 0 && !state_.expired(); }

    private:
        std::weak_ptr<typename MulticastEvent::State> state_;
        SubscriptionId id_ = 0;
    };

private:
    using Key = std::vector<unsigned char>;
    struct Entry {
        SubscriptionId id;
        Handler handler;
        const void* target;
        Key key;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        SubscriptionId next = 1;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        Key key(sizeof(M));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    SubscriptionId Push(Handler handler, const void* target, Key key) {
        auto entry = std::make_shared<Entry>(Entry{state_->next++, std::move(handler), target, std::move(key)});
        state_->entries.push_back(entry);
        return entry->id;
    }

    static bool Detach(State& state, SubscriptionId id) {
        for (auto it = state.entries.begin(); it != state.entries.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->removed = true;
            state.entries.erase(it);
            return true;
        }
        return false;
    }

    std::shared_ptr<State> state_;
};

} // namespace Brackenfold
