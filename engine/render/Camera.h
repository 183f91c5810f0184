#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

#define ENGINE_CAMERA_CLEAR_FLAGS(X) X(Skybox) X(SolidColor) X(Depth) X(Nothing)
enum class CameraClearFlags { ENGINE_CAMERA_CLEAR_FLAGS(ENGINE_ENUMERATOR) };

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::CameraClearFlags, ENGINE_CAMERA_CLEAR_FLAGS);

namespace engine {

// The size in pixels of what the cameras draw into: the window, or the headless screen (1136 x 640 until set).
class Screen {
public:
    static int width();
    static int height();
    static Vector2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // Non-positive sizes are ignored.
    static void SetSize(int width, int height);

    // Whether the game fills the screen. The window installs the switch and reports the state it starts in;
    // without one (headless) the wish is only kept.
    static bool fullScreen();
    static void SetFullScreen(bool fullScreen);
    // `apply` switches the window and returns the state it reached; an empty one uninstalls it.
    static void SetFullScreenSwitch(std::function<bool(bool)> apply, bool current);
};

// A view into the scene. Screen points are in pixels from the lower-left corner; a point's z in
// WorldToScreenPoint / ScreenToWorldPoint is its distance in front of the camera in world units.
// The matrices follow OpenGL: the view space looks down -z, which mirrors the engine's frame (forward +z),
// so front faces (see Mesh.cpp) appear clockwise on screen.
class Camera : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    static void Reflect(Fields<Camera>& f);

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;  // cameras draw in ascending depth
    LayerMask cullingMask = LayerMask::Everything();
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height, for orthographic cameras
    // The camera draws after the canvases whose sorting order is below this and before the others (see
    // PlanFramePasses): a stage seen over some of the interface. By default it draws before every canvas.
    int drawAfterCanvasesBelow = std::numeric_limits<int>::min();

    // The first enabled camera tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    // The same, in drawing order (ascending depth; ties keep enabling order).
    static std::vector<Camera*> camerasByDepth();

    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix(float aspect) const;

    Ray ScreenPointToRay(Vector2 screenPoint) const { return ScreenPointToRay(screenPoint, Screen::size()); }
    Ray ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const { return WorldToScreenPoint(world, Screen::size()); }
    Vector3 WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const { return ScreenToWorldPoint(screen, Screen::size()); }
    Vector3 ScreenToWorldPoint(const Vector3& screen, Vector2 screenSize) const;
    // Viewport points run from (0, 0) at the lower left to (1, 1) at the upper right.
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The view's half extents at one unit in front of the camera (perspective) or absolute (orthographic).
    Vector2 HalfExtents(float aspect) const;
    Vector3 ViewportPoint(const Vector3& world, float aspect) const;
};

}  // namespace engine
