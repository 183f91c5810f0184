/*
 * Numbers objects from 1 upward and marks an object's lifeline dead on destruction, which makes
 * the Refs to it read as null. The destroy functions forward to the current world and do nothing
 * without one.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/World.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

Object::Object() : instanceId_(g_nextInstanceId++), lifeline_(std::make_shared<detail::Lifeline>()) {}

Object::~Object() { lifeline_->alive = false; }

void Destroy(Object* object) {
    if (!object) return;
    if (World* world = World::Current()) world->ScheduleDestroy(*object);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (World* world = World::Current()) world->DestroyNow(*object);
}

}  // namespace engine
