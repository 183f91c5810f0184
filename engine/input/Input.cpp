/*
 * Forwards static input calls to the InputSystem of the current World, holding no state of its
 * own. Queries go through Reader and fall back to a neutral value when there is no world or no
 * system in it. Injected events go through Writer into that system's queues, so they are dropped
 * when no world is current. Both helpers look the world up again on every call, so a change of
 * current world takes effect at the next call.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// Reading never creates the system: a read from inside another system's phase must not add a system.
const InputSystem* Reader() {
    World* world = World::Current();
    return world ? world->FindSystem<InputSystem>() : nullptr;
}

// Unlike Reader, this uses GetSystem, which yields a reference, so null here means only that no
// world is current.
InputSystem* Writer() {
    World* world = World::Current();
    return world ? &world->GetSystem<InputSystem>() : nullptr;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    const InputSystem* s = Reader();
    return s && s->key(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* s = Reader();
    return s && s->keyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* s = Reader();
    return s && s->keyUp(key);
}

bool Input::anyKey() {
    const InputSystem* s = Reader();
    return s && s->anyKey();
}

bool Input::anyKeyDown() {
    const InputSystem* s = Reader();
    return s && s->anyKeyDown();
}

int Input::touchCount() {
    const InputSystem* s = Reader();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

// Valid indices run from 0 to touchCount() - 1. With two touches, index 2 or -1 gives a default
// Touch instead of reading out of bounds.
Touch Input::GetTouch(int index) {
    const InputSystem* s = Reader();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return Touch{};
    return s->touches()[index];
}

Vector2 Input::mousePosition() {
    const InputSystem* s = Reader();
    return s ? s->mousePosition() : Vector2(0, 0);
}

// Only button 0 is backed by pointer state; any other number reads as not held.
bool Input::GetMouseButton(int button) {
    const InputSystem* s = Reader();
    return s && button == 0 && s->mouseHeld();
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* s = Reader();
    return s && button == 0 && s->mouseDown();
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* s = Reader();
    return s && button == 0 && s->mouseUp();
}

std::string Input::inputString() {
    const InputSystem* s = Reader();
    return s ? s->text() : std::string();
}

Vector2 Input::mouseScrollDelta() {
    const InputSystem* s = Reader();
    return s ? s->scrollDelta() : Vector2(0, 0);
}

// Without a system the size reads as 1136 by 640, never zero, so callers can still divide by it.
int Input::screenWidth() {
    const InputSystem* s = Reader();
    return s ? s->screenWidth() : 1136;
}

int Input::screenHeight() {
    const InputSystem* s = Reader();
    return s ? s->screenHeight() : 640;
}

void Input::InjectKey(KeyCode key, bool down) {
    if (InputSystem* s = Writer()) s->QueueKey(key, down);
}

void Input::InjectPointerDown(int fingerId, Vector2 position) {
    if (InputSystem* s = Writer()) s->QueuePointer(PointerEventKind::Down, fingerId, position);
}

void Input::InjectPointerMove(int fingerId, Vector2 position) {
    if (InputSystem* s = Writer()) s->QueuePointer(PointerEventKind::Move, fingerId, position);
}

void Input::InjectPointerUp(int fingerId, Vector2 position) {
    if (InputSystem* s = Writer()) s->QueuePointer(PointerEventKind::Up, fingerId, position);
}

void Input::InjectText(std::string utf8) {
    if (InputSystem* s = Writer()) s->QueueText(std::move(utf8));
}

void Input::InjectScroll(Vector2 notches) {
    if (InputSystem* s = Writer()) s->QueueScroll(notches);
}

void Input::SetScreenSize(int width, int height) {
    if (InputSystem* s = Writer()) s->SetScreenSize(width, height);
}

}  // namespace engine
