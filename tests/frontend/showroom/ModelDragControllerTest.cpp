/*
 * Drives the drag controller with injected pointer input or direct calls and reads the result from
 * the turntable's rotation. A drag sets m_speed from its horizontal movement; on later frames the
 * controller shrinks that speed and hands the reduced value to the showroom manager, which turns
 * the turntable the opposite way in sign. The spin ends once the speed falls below a small limit,
 * after a long frame, or when the area is switched off and on.
 */
#include "frontend/showroom/ModelDragController.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/UiTestWorld.h"
#include "frontend/showroom/ModelShowManager.h"

namespace cargame {
namespace {

// A full-screen drag area over a showroom whose turntable starts unturned.
class ModelDragControllerTest : public engine::testing::UiTest {
protected:
    ModelDragControllerTest() {
        engine::GameObject* showroom = engine::GameObject::Create("Showroom");
        turntable = engine::GameObject::Create("Turntable", showroom);
        manager = showroom->AddComponent<ModelShowManager>();
        manager->dragTarget = turntable;
        // Centred at half of 1136 x 640, the box covers the whole screen, so the pointer positions
        // used by Drag all hit it.
        area = Box("Drag_Area", {568, 320}, {1136, 640});
        drag = area->AddComponent<ModelDragController>();
        Step();
    }

    // The turntable's turn about its vertical axis, in degrees (positive: the way a drag to the right turns it).
    float TurnDegrees() const {
        const engine::Quaternion q = turntable->transform().localRotation();
        // A turn by angle a about y stores sin(a/2) in y and cos(a/2) in w, hence the doubled
        // arctangent.
        return glm::degrees(2.0f * std::atan2(q.y, q.w));
    }

    void Drag(float fromX, float toX) {
        engine::Input::InjectPointerDown(0, {fromX, 320});
        // The press gets a frame of its own, so the moves that follow are seen as a drag from a
        // known point.
        Step();
        constexpr int kMoves = 4;
        for (int i = 1; i <= kMoves; ++i) {
            // Drag(300, 700) moves 100 px per frame, for which the speed formula gives 100 x 20 x
            // -0.01 = -20.
            engine::Input::InjectPointerMove(0, {fromX + (toX - fromX) * static_cast<float>(i) / kMoves, 320});
            Step();
        }
        // No frame follows the release, so the caller can still read the speed left by the last
        // move.
        engine::Input::InjectPointerUp(0, {toX, 320});
    }

    ModelShowManager* manager = nullptr;
    engine::GameObject* turntable = nullptr;
    engine::GameObject* area = nullptr;
    ModelDragController* drag = nullptr;
};

TEST_F(ModelDragControllerTest, ADragSetsTheSpeedFromTheLastMoveAlongX) {
    EXPECT_EQ(drag->SPEED, 20);
    engine::PointerEventData event;
    event.delta = {-10, 37};
    drag->OnDrag(event);
    EXPECT_FLOAT_EQ(drag->m_speed, 2.0f) << "-10 px x 20 x -0.01; the vertical part is ignored";
    drag->SPEED = 50;
    // With the new SPEED, 4 x 50 x -0.01 = -2, so the field is read at each drag and not fixed at
    // the start.
    event.delta = {4, 0};
    drag->OnDrag(event);
    EXPECT_FLOAT_EQ(drag->m_speed, -2.0f);
}

TEST_F(ModelDragControllerTest, DraggingToTheRightTurnsTheModelByAPositiveAngle) {
    Drag(300, 700);
    EXPECT_LT(drag->m_speed, 0) << "the drag of the last move to the right";
    EXPECT_GT(TurnDegrees(), 0);
    const float afterDrag = TurnDegrees();
    Step(60);
    EXPECT_EQ(drag->m_speed, 0) << "the spin dies away";
    EXPECT_GT(TurnDegrees(), afterDrag) << "it kept turning the same way while it slowed";
}

TEST_F(ModelDragControllerTest, TheSpinDecaysByFiveSixthsPerFrameAtSixtyFramesPerSecond) {
    drag->m_speed = 2;
    Step();
    EXPECT_NEAR(drag->m_speed, 5.0f / 3.0f, 1e-5f);
    // The speed is reduced before it is used: the first turn is 5/3 degrees and not 2.
    EXPECT_NEAR(TurnDegrees(), -5.0f / 3.0f, 1e-3f) << "DragCar(5/3) turns the turntable by -5/3 degrees";

    // 2 x (5/6)^n first drops below 0.01 at n = 30: that frame stops the spin without turning.
    double expectedTurn = -5.0 / 3.0;
    double speed = 5.0 / 3.0;
    // Frames 2 to 29 still turn. At n = 29 the speed is about 0.0101, just above the limit, and
    // the turns add up to roughly -9.95 degrees.
    for (int frame = 2; frame <= 29; ++frame) {
        Step();
        speed *= 5.0 / 6.0;
        expectedTurn -= speed;
        ASSERT_NEAR(drag->m_speed, speed, 1e-4) << "frame " << frame;
    }
    EXPECT_GT(std::abs(drag->m_speed), 0.01f);
    Step();
    EXPECT_EQ(drag->m_speed, 0);
    EXPECT_NEAR(TurnDegrees(), expectedTurn, 1e-2);
    Step(10);
    EXPECT_NEAR(TurnDegrees(), expectedTurn, 1e-2) << "no turn once stopped";
}

TEST_F(ModelDragControllerTest, LongFramesAndTinySpeedsStopTheSpinWithoutATurn) {
    struct Case {
        float speed;
        double frameTime;
    };
    const Case cases[] = {
        {2.0f, 0.1},          // a frame of 0.1 s ends the spin
        {-2.0f, 0.25},        // and a longer one too
        {0.0119f, 1 / 60.0},  // 0.0119 x 5/6 falls below 0.01
        {-0.0119f, 1 / 60.0},
    };
    for (const Case& c : cases) {
        // The cases share one turntable, so each starts from the identity rotation to make the
        // exact comparison with zero meaningful.
        turntable->transform().SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
        drag->m_speed = c.speed;
        world.Frame(c.frameTime);
        EXPECT_EQ(drag->m_speed, 0) << c.speed << " at " << c.frameTime << " s";
        EXPECT_EQ(TurnDegrees(), 0) << c.speed << " at " << c.frameTime << " s";
    }
}

TEST_F(ModelDragControllerTest, EnablingTheAreaForgetsAnOldSpin) {
    drag->m_speed = 3;
    area->SetActive(false);
    area->SetActive(true);
    EXPECT_EQ(drag->m_speed, 0);
    // Disabling only the component must clear the speed just as deactivating its whole object
    // does.
    drag->m_speed = 3;
    drag->SetEnabled(false);
    drag->SetEnabled(true);
    EXPECT_EQ(drag->m_speed, 0);
}

TEST_F(ModelDragControllerTest, WithoutAShowroomTheSpinStillDecays) {
    engine::Destroy(manager->gameObject());
    // A frame lets the destruction take effect, so that Instance is null before the spin is
    // tested.
    Step();
    ASSERT_EQ(ModelShowManager::Instance, nullptr);
    drag->m_speed = 2;
    Step();
    EXPECT_NEAR(drag->m_speed, 5.0f / 3.0f, 1e-5f);
}

}  // namespace
}  // namespace cargame
