#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine::testing {

// One fixed step per frame, so a frame is exactly one physics step of kStep seconds.
constexpr float kStep = 1.0f / 60.0f;

// A world with the layer table back to defaults around each test.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        Layers::Reset();
        Time::SetFixedDeltaTime(kStep);
    }
    ~PhysicsTest() override { Layers::Reset(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }

    static GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size,
                           GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        if (parent) {
            go->transform().SetLocalPosition(position);
        } else {
            go->transform().SetPosition(position);
        }
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    // A body that only moves when pushed: no gravity, no drag.
    static Rigidbody* FloatingBody(GameObject* go, float mass) {
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(false);
        body->SetDrag(0);
        body->SetAngularDrag(0);
        return body;
    }

    // A 20 x 1 x 20 slab whose top face is at y = 0.
    static GameObject* Ground(int layer = 0) {
        GameObject* go = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        go->SetLayer(layer);
        return go;
    }

    World world;
};

// Writes every collision and trigger event it gets into a journal, keeping the collision data.
class EventRecorder : public Behaviour {
public:
    struct Entry {
        std::string what;  // "CollisionEnter", "TriggerExit" ...
        Collision collision;
        Collider* other = nullptr;  // trigger events
    };
    std::vector<Entry> entries;

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Entry& e : entries) out.push_back(e.what);
        return out;
    }
    // Collapses runs of the same event: {"CollisionEnter", "CollisionStay", "CollisionExit"}.
    std::vector<std::string> Phases() const {
        std::vector<std::string> out;
        for (const Entry& e : entries) {
            if (out.empty() || out.back() != e.what) out.push_back(e.what);
        }
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }
    const Entry* First(const std::string& what) const {
        for (const Entry& e : entries) {
            if (e.what == what) return &e;
        }
        return nullptr;
    }

    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(Collider& other) override { AddTrigger("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { AddTrigger("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { AddTrigger("TriggerExit", other); }

private:
    void Add(const char* what, const Collision& c) { entries.push_back({what, c, nullptr}); }
    void AddTrigger(const char* what, Collider& other) { entries.push_back({what, {}, &other}); }
};

}  // namespace engine::testing
