#pragma once
// The start-up component that starts the publisher's SDK and sets the application's frame-rate target: once
// when the start-up scene wakes, and again when the SDK reports ready.
#include "engine/core/Component.h"

class GameManager : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;

private:
    void Awake() override;
    void InitOrvanta();
    void OnOrvantaReady();
    void StartGame();
};
