/*
 * Keeps the shared screen state and the list of enabled cameras, and converts between world,
 * viewport and screen coordinates. Cameras join the list in OnEnable and leave it in OnDisable or
 * on destruction; main and camerasByDepth work from it. The conversions go through camera space,
 * where +z is forward, and take the size of the view from HalfExtents. Screen and viewport
 * coordinates start at the bottom left.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {

struct ScreenSize {
    int width = 1136;
    int height = 640;
    bool fullScreen = false;
    std::function<bool(bool)> fullScreenSwitch;
};

ScreenSize& TheScreen() {
    static ScreenSize size;
    return size;
}

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

float Aspect(Vector2 screen) {
    return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

}  // namespace

int Screen::width() {
    return TheScreen().width;
}
int Screen::height() {
    return TheScreen().height;
}

// A size that is not positive is ignored and the last usable one stays.
void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    TheScreen().width = width;
    TheScreen().height = height;
}

bool Screen::fullScreen() {
    return TheScreen().fullScreen;
}

// With a switch installed, the state it returns is stored rather than the one requested, so a
// refused change shows in fullScreen().
void Screen::SetFullScreen(bool fullScreen) {
    ScreenSize& screen = TheScreen();
    screen.fullScreen = screen.fullScreenSwitch ? screen.fullScreenSwitch(fullScreen) : fullScreen;
}

void Screen::SetFullScreenSwitch(std::function<bool(bool)> apply, bool current) {
    TheScreen().fullScreenSwitch = std::move(apply);
    TheScreen().fullScreen = current;
}

void Camera::Reflect(Fields<Camera>& f) {
    f("fieldOfView", &Camera::fieldOfView)("nearClipPlane", &Camera::nearClipPlane)(
        "farClipPlane", &Camera::farClipPlane)("clearFlags", &Camera::clearFlags)(
        "backgroundColor", &Camera::backgroundColor)("depth", &Camera::depth)("cullingMask", &Camera::cullingMask)(
        "orthographic", &Camera::orthographic)("orthographicSize", &Camera::orthographicSize)(
        "drawAfterCanvasesBelow", &Camera::drawAfterCanvasesBelow);
}

// Goes by the order of enabling, not by depth: of two tagged cameras the one enabled first wins.
Camera* Camera::main() {
    for (Camera* c : Enabled()) {
        if (c->gameObject() && c->gameObject()->CompareTag(kMainCameraTag) && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

// This is the live list, so enabling or disabling a camera while iterating over it invalidates the
// iteration; camerasByDepth returns a copy.
const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

std::vector<Camera*> Camera::camerasByDepth() {
    std::vector<Camera*> out = Enabled();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// The list holds raw pointers, so a camera must not outlive its entry, even if OnDisable did not
// run.
Camera::~Camera() {
    std::erase(Enabled(), this);
}

void Camera::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

// Inverts position and rotation only, leaving the transform's scale out of the view. The z flip
// turns a point 5 units in front from 5 to -5, the side that right-handed glm projections look
// along.
Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const Matrix4 placement = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(placement);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    if (orthographic) {
        const Vector2 half = HalfExtents(aspect);
        return glm::ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * math::kDeg2Rad, aspect, nearClipPlane, farClipPlane);
}

// For perspective this is the half size at distance 1, for orthographic at any distance. A 90
// degree field of view with aspect 2 gives (2, 1).
Vector2 Camera::HalfExtents(float aspect) const {
    const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    return {halfHeight * aspect, halfHeight};
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const {
    const Transform& t = transform();
    const Vector2 half = HalfExtents(Aspect(screenSize));
    const Vector2 ndc(2 * screenPoint.x / screenSize.x - 1, 2 * screenPoint.y / screenSize.y - 1);
    const Vector3 local(ndc.x * half.x, ndc.y * half.y, 1);
    Ray ray;
    // Rays start on the near plane, as picking expects.
    if (orthographic) {
        ray.origin = t.position() + t.rotation() * Vector3(local.x, local.y, nearClipPlane);
        ray.direction = t.forward();
    } else {
        // local lies at depth 1, so scaling it by nearClipPlane slides it along the same ray onto
        // the near plane.
        ray.origin = t.position() + t.rotation() * (local * nearClipPlane);
        ray.direction = glm::normalize(t.rotation() * local);
    }
    return ray;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const {
    const Vector3 viewport = ViewportPoint(world, Aspect(screenSize));
    return {viewport.x * screenSize.x, viewport.y * screenSize.y, viewport.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return ViewportPoint(world, Aspect(Screen::size()));
}

Vector3 Camera::ViewportPoint(const Vector3& world, float aspect) const {
    const Transform& t = transform();
    const Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
    const Vector2 half = HalfExtents(aspect);
    // Perspective divides by the distance in front; a point behind the camera comes out mirrored.
    const float divide = orthographic ? 1.0f : (std::abs(local.z) > 1e-12f ? local.z : 1e-12f);
    // With half (2, 1), a local point (2, 0, 2) gives ndc (0.5, 0) and viewport (0.75, 0.5). The
    // returned z stays the signed depth, which is how callers can recognise a mirrored point
    // behind the camera.
    const Vector2 ndc(local.x / divide / half.x, local.y / divide / half.y);
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, local.z};
}

// Reverses WorldToScreenPoint for the same screenSize. screen.z is depth along the view axis, not
// distance along the ray; in perspective a depth of 0 gives the camera's position for any x and y.
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen, Vector2 screenSize) const {
    const Transform& t = transform();
    const Vector2 half = HalfExtents(Aspect(screenSize));
    const Vector2 ndc(2 * screen.x / screenSize.x - 1, 2 * screen.y / screenSize.y - 1);
    const float scale = orthographic ? 1.0f : screen.z;
    const Vector3 local(ndc.x * half.x * scale, ndc.y * half.y * scale, screen.z);
    return t.position() + t.rotation() * local;
}

}  // namespace engine
