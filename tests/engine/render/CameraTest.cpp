/*
 * Checks that a camera's two directions of projection undo each other and agree with its GL
 * matrices, in perspective and orthographic mode. One camera is first tested unrotated, where the
 * expected numbers are easy to derive, then moved and turned for the round trips. The end of the
 * test covers how the main camera and the sun are looked up among the live components.
 */
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
namespace engine { namespace {
TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    World world;
    GameObject* go = GameObject::Create("Cam");
    go->SetTag("MainCamera");
    Camera* cam = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    Vector2 size(1136, 640);
    Ray r = cam->ScreenPointToRay(size * 0.5f, size);
    EXPECT_NEAR(r.direction.z, 1, 1e-5);
    EXPECT_NEAR(r.origin.z, 0.3f, 1e-5);
    Vector3 s = cam->WorldToScreenPoint({0, 0, 10}, size);
    EXPECT_NEAR(s.x, 568, 1e-3); EXPECT_NEAR(s.y, 320, 1e-3); EXPECT_NEAR(s.z, 10, 1e-4);
    Ray top = cam->ScreenPointToRay({568, 640}, size);
    // The top edge is y = 640, so screen y grows upward, and 30 degrees from the centre is half of
    // a 60 degree vertical field of view.
    EXPECT_NEAR(std::acos(glm::dot(top.direction, Vector3(0,0,1))) * math::kRad2Deg, 30, 1e-3);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}, size).x, 568);
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        go->transform().SetPosition({3, 4, 5});
        go->transform().SetEulerAngles({20, 130, 10});
        for (Vector3 p : {Vector3(1, 2, 30), Vector3(-5, 7, 12), Vector3(10, -3, -4)}) {
            Vector3 sp = cam->WorldToScreenPoint(p, size);
            Vector3 back = cam->ScreenToWorldPoint(sp, size);
            EXPECT_NEAR(glm::distance(back, p), 0, 1e-3) << ortho;
            // GL matrices agree
            Vector4 clip = cam->projectionMatrix(size.x / size.y) * cam->worldToCameraMatrix() * Vector4(p, 1);
            // The round trip above must hold at any depth, but the matrix and ray comparisons
            // apply only to points with positive depth.
            if (sp.z > 0) {
                EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * size.x, sp.x, 1e-2) << ortho;
                EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * size.y, sp.y, 1e-2) << ortho;
            }
            Ray ray = cam->ScreenPointToRay(Vector2(sp), size);
            // ray passes through p
            Vector3 toP = p - ray.origin;
            if (sp.z > 0) { EXPECT_NEAR(glm::length(glm::cross(toP, ray.direction)), 0, 1e-2) << ortho; }
        }
    }
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = GameObject::Create("Other")->AddComponent<Camera>();
    // An enabled camera without the tag is not picked; tagging it afterwards is enough.
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    EXPECT_EQ(Light::sun(), sun);
}
}}
