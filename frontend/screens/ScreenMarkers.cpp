/*
 * Small screen scripts without state of their own: one turns a spinner each frame, the others act
 * once on Start, to pass on to another scene or to set and report the screen name.
 */
#include "frontend/screens/ScreenMarkers.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameManager.h"

void LoadingSpinner::Update() {
    engine::Transform& t = transform();
    engine::Vector3 e = t.localEulerAngles();
    // Scaled by frame time: at 50 frames per second it turns 2 degrees a frame.
    e.z += -100.0f * engine::Time::deltaTime();
    t.SetLocalEulerAngles(e);
}

void EmptyScene::Start() {
    engine::assets::Resources::UnloadUnusedAssets();
    engine::scene::SceneManager::LoadScene("LevelSelect");
}

void ScreenCharSelect::Start() {
    GameManager::CurrentActiveScreen = "Character_Select";
    GameManager::TrackEvent("app_screen", "Screen", "Character_Select");
}

void ScreenLevelSelect::Start() {
    const std::string name = "Level_Select_" + GameManager::GetActiveCharacterString();
    GameManager::CurrentActiveScreen = name;
    GameManager::TrackEvent("app_screen", "Screen", name);
}
