#pragma once

namespace engine {

// Game time of the running world. All values in seconds. Inside FixedUpdate, time and deltaTime give the
// fixed-step values.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float fixedTime();
    // Scaled time since the active scene was loaded (the fixed-step value inside FixedUpdate). It counts the
    // same whatever ran before the scene, so timings inside a scene do not depend on how long the game has run.
    static float timeSinceLevelLoad();
    static float timeScale();
    static float realtimeSinceStartup();
    static float maximumDeltaTime();
    static int frameCount();
    static bool inFixedTimeStep();

    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float seconds);
    static void SetMaximumDeltaTime(float seconds);
};

// The state behind Time, one per world.
struct TimeState {
    double time = 0;
    double deltaTime = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;
    double timeScale = 1;
    double maximumDeltaTime = 1.0 / 3.0;
    double realtime = 0;
    double fixedAccumulator = 0;
    double levelTime = 0;       // scaled time since the active scene was loaded
    double levelFixedTime = 0;  // the same in whole fixed steps
    int frameCount = 0;
    long long fixedStepCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
