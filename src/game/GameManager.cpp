#include "src/game/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sdk/Orvanta.h"

void GameManager::Awake() {
    // The SDK starts synchronously, so the target is set within this step; an SDK error ends the step
    // first, and then only the ready callback (if it was registered) sets it.
    InitOrvanta();
    StartGame();
}

void GameManager::InitOrvanta() {
    // The SDK keeps its callbacks until it is ready, which may be after this component is gone.
    const engine::Handle<GameManager> self(this);
    engine::Orvanta::Api().RegisterReadyCallback([self] {
        if (GameManager* manager = self.Get()) {
            manager->OnOrvantaReady();
        }
    });
    engine::Orvanta::Api().Initialize(nullptr);
}

void GameManager::OnOrvantaReady() {
    engine::Log::Info("Orvanta ready");
    StartGame();
}

void GameManager::StartGame() {
    GetObject().GetRuntime().SetTargetFrameRate(kTargetFrameRate);
}
