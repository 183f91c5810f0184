/*
 * Taps boost on alternate frames while the car runs, without switching.
 */
#include "race/ai/AIBoost.h"

namespace cargame {

void AIBoost::Step(int& switchFinger, int& boostFinger) {
    if (!car || !car->isRunning) return;
    switchFinger = -1;
    Toggle(boostFinger);
}

}  // namespace cargame
