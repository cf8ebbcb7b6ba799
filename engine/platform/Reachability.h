#pragma once

namespace engine::platform {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// Whether the internet may be reached, and how. A hint only: a request can still fail.
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual Reachability Current() const = 0;
};

// The desktop answer: a setting, "via local area network" unless changed.
class FixedReachability final : public NetworkReachability {
public:
    explicit FixedReachability(Reachability value = Reachability::ViaLocalAreaNetwork) : value_(value) {}
    Reachability Current() const override { return value_; }
    void Set(Reachability value) { value_ = value; }

private:
    Reachability value_;
};

} // namespace engine::platform
