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
    int frameCount = 0;
    long long fixedStepCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
