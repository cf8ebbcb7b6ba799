/*
 * Test behaviour that turns engine hooks into text and opens its fields and methods to reflection.
 * Hooks append to one shared list that outlives the objects, so a test can still read what a
 * destroyed probe wrote. Nothing here empties that list: entries of earlier tests stay until the
 * caller clears it.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/reflect/Type.h"

namespace coretest {

// Every hook a probe sees, as "name:Hook".
inline std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

class Probe : public engine::Behaviour {
public:
    int counter = 0;
    float speed = 1.f;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> partner;
    std::vector<engine::Ref<engine::GameObject>> list;
    int updates = 0;
    std::string lastMessage;

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        ++updates;
        // After 60 frames the list holds one such entry while updates reads 60.
        if (updates == 1) Record("Update");
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    void Ping() { lastMessage = "Ping"; }
    void Say(std::string text) { lastMessage = text; }
    void Tick() { ++counter; }

    // Run this before reaching a probe by name; updates and lastMessage stay out of reflection.
    static void Register() {
        engine::reflect::Type<Probe>("Probe")
            .Base<engine::Behaviour>()
            .Field("counter", &Probe::counter)
            .Field("speed", &Probe::speed)
            .Field("target", &Probe::target)
            .Field("partner", &Probe::partner)
            .Field("list", &Probe::list)
            .Method("Ping", &Probe::Ping)
            .Method("Say", &Probe::Say)
            .Method("Tick", &Probe::Tick);
    }

private:
    void Record(const char* hook) { Events().push_back(name() + ":" + hook); }
};

} // namespace coretest
