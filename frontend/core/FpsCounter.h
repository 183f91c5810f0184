#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class Fields;
class Text;
}  // namespace engine

namespace cargame {

// The frame-rate counter in a corner ("Item_Fps", over every page): shown while the player's setting says so,
// it writes the frames per second of real time, averaged over half a second.
class FpsCounter : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<FpsCounter>& f);

    static constexpr float kAverageSeconds = 0.5f;

    engine::Ref<engine::GameObject> label;  // shown with the counter
    engine::Ref<engine::Text> text;

    // Frames per second last measured; 0 before the first half second.
    int framesPerSecond() const { return shownRate_; }

    void Update() override;

private:
    int frames_ = 0;
    float elapsed_ = 0;
    int shownRate_ = 0;
};

}  // namespace cargame
