#pragma once
#include <any>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ui {

// A call set up in a scene: the method of that name on the target object's components
// (a message by name), given the event's argument when it has one.
struct PersistentCall {
    Ref<GameObject> target;
    std::string method;
};

// An event with code listeners (added and removed by id) and scene-set calls. Listeners
// added or removed while it is raised take effect at the next raise.
template <class... A>
class UiEvent {
public:
    using Listener = std::function<void(A...)>;

    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(A... args) {
        for (const PersistentCall& call : std::vector<PersistentCall>(persistent)) {
            GameObject* go = call.target.get();
            if (!go || call.method.empty()) continue;
            std::any arg;
            if constexpr (sizeof...(A) == 1) arg = std::get<0>(std::forward_as_tuple(args...));
            if (!go->SendMessage(call.method, arg))
                Log::Warning("No method " + call.method + " on " + go->name() + " for an interface event");
        }
        auto copy = listeners_;
        for (auto& [id, l] : copy) l(args...);
    }

    std::vector<PersistentCall> persistent;

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

} // namespace engine::ui
