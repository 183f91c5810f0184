// The engine's own script commands: time, pointer, keys, checks of the hierarchy, screenshots, quitting.
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/RenderSystem.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Turns the words of script lines into step objects and carries them out frame by frame.
// Standard() registers a factory under each command name; the factory checks the argument count
// with Arity, converts words with the Parse functions, and returns either a step or null with the
// reason. A step acts only when ticked: start times are taken on the first Tick, and whatever must
// last into a later frame is kept in its fields. The two until-hidden steps drive a ClickStep or
// KeyStep of their own through the same Tick call.
std::optional<double> ParseSeconds(const std::string& text) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        // stod stops at the first character it cannot use, so comparing the used length refuses
        // "1.5s". It also accepts "inf" and "nan", which the finite test refuses. Zero passes.
        if (used != text.size() || !std::isfinite(v) || v < 0) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        // stod throws on a word with no number in it, such as "abc", and on one out of range, such
        // as "1e999"; both become nullopt.
        return std::nullopt;
    }
}

namespace {

// A whole, non-negative number that fills the word. "1.5" is refused because stoll stops at the
// point, having used 1 of 3 characters; a value too large for long long throws and gives nullopt
// too.
std::optional<long long> ParseCount(const std::string& text) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used != text.size() || v < 0) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A key by its KeyCode name in any case, or by a short name a tester would type.
std::optional<KeyCode> ParseKey(const std::string& name) {
    // Searched before the enum names, so an alias wins if both match. The entries must stay in
    // lower case, because they are compared with the lowered word.
    static const std::pair<const char*, KeyCode> aliases[] = {
        {"up", KeyCode::UpArrow},       {"down", KeyCode::DownArrow},   {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow}, {"enter", KeyCode::Return},     {"esc", KeyCode::Escape},
        {"shift", KeyCode::LeftShift},  {"ctrl", KeyCode::LeftControl}, {"control", KeyCode::LeftControl},
        {"alt", KeyCode::LeftAlt},
    };
    const std::string lower = Lower(name);
    for (const auto& [alias, key] : aliases)
        if (lower == alias) return key;
    // Needs Alpha0 to Alpha9 to be consecutive in KeyCode: "7" becomes Alpha0 + 7.
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (lower[0] - '0'));
    // None is skipped, so "none" is reported as an unknown key instead of being injected.
    for (const auto& [key, keyName] : EnumNames<KeyCode>::entries)
        if (key != KeyCode::None && Lower(std::string(keyName)) == lower) return key;
    return std::nullopt;
}

// Climbs from the object to its root and puts each name in front: "Btn", then "Panel/Btn", then
// "Canvas/Panel/Btn". A null object gives an empty string.
std::string PathOf(const GameObject* object) {
    std::string path;
    for (const GameObject* g = object; g; g = g->parent()) path = g->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// True for the object itself as well as for its descendants; false when object is null.
bool IsWithin(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* g = object; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

// Counts game time from the first Tick, not from construction, because steps are built when the
// script is loaded. "wait 0" is done on its first Tick.
class WaitStep : public ScriptStep {
public:
    explicit WaitStep(double seconds) : seconds_(seconds) {}
    StepStatus Tick(std::string&) override {
        if (!start_) start_ = Time::time();
        // Game time is a float: a hair of tolerance so "wait 1" does not take one frame too many.
        return Time::time() - *start_ >= seconds_ - 1e-4 ? StepStatus::Done : StepStatus::Running;
    }

private:
    double seconds_;
    std::optional<double> start_;
};

// The first Tick only marks the start; later ones count down. For "frames 3" left_ is 3, 2, 1, 0
// over four Ticks, so the next step begins three frames after this one did. "frames 0" ends at
// once.
class FramesStep : public ScriptStep {
public:
    explicit FramesStep(long long frames) : left_(frames) {}
    StepStatus Tick(std::string&) override {
        if (!started_) {
            started_ = true;
        } else {
            --left_;
        }
        return left_ <= 0 ? StepStatus::Done : StepStatus::Running;
    }

private:
    long long left_;
    bool started_ = false;
};

// Press in one frame, release in the next, at the centre of the object, as a mouse would.
class ClickStep : public ScriptStep {
public:
    explicit ClickStep(std::string path) : path_(std::move(path)) {}
    StepStatus Tick(std::string& error) override {
        // The release goes to the stored point without looking the object up again, so it is still
        // sent if the press made the object move or vanish.
        if (pressed_) {
            Input::InjectPointerUp(0, point_);
            return StepStatus::Done;
        }
        GameObject* object = GameObject::FindInScenes(path_);
        if (!object) {
            // The second lookup, with true, tells an object that exists but is inactive from one
            // that is not there.
            error = GameObject::FindInScenes(path_, true) ? "inactive" : "missing";
            return StepStatus::Failed;
        }
        // The cast gives null for an object with a plain transform, which has no screen rectangle
        // to click.
        const auto* rect = dynamic_cast<const RectTransform*>(&object->transform());
        if (!rect) {
            error = "not an interface object (it has no RectTransform)";
            return StepStatus::Failed;
        }
        point_ = rect->screenRect().center();
        const std::string at =
            "(" + std::to_string(static_cast<int>(point_.x)) + ", " + std::to_string(static_cast<int>(point_.y)) + ")";
        // The edges count as on screen: at width 1280 a centre at x = 1280 passes and 1280.5
        // fails. The message shows the coordinates cut to whole pixels.
        if (point_.x < 0 || point_.y < 0 || point_.x > static_cast<float>(Input::screenWidth()) ||
            point_.y > static_cast<float>(Input::screenHeight())) {
            error = "its centre " + at + " is off screen";
            return StepStatus::Failed;
        }
        EventSystem* events = EventSystem::current();
        // Checked before the raycast so that a missing or disabled event system gets its own
        // message, not "nothing takes the pointer".
        if (!events || !events->enabled) {
            error = "pointer input is switched off";
            return StepStatus::Failed;
        }
        // A real click lands on whatever is on top: report a cover instead of clicking it.
        GameObject* hit = events->Raycast(point_);
        if (!hit) {
            error = "nothing at " + at + " takes the pointer";
            return StepStatus::Failed;
        }
        // Both directions are accepted: the hit may be a label inside the named button, or the
        // button around a named label. Anything outside that line of parents and children is a
        // cover.
        if (!IsWithin(hit, object) && !IsWithin(object, hit)) {
            error = "covered by " + PathOf(hit) + " at " + at;
            return StepStatus::Failed;
        }
        // The move comes first so the pointer is already at the point when the press arrives.
        Input::InjectPointerMove(0, point_);
        Input::InjectPointerDown(0, point_);
        pressed_ = true;
        // Running keeps the release for the next frame; pressed_ sends the next Tick to that
        // branch.
        return StepStatus::Running;
    }

private:
    std::string path_;
    Vector2 point_{0, 0};
    bool pressed_ = false;
};

// Taps an object again and again until it goes away (a "tap to continue" screen with as many taps as it needs):
// a click, then a pause for the screen to react, until the object is hidden; fails after the timeout (unscaled).
class ClickUntilHiddenStep : public ScriptStep {
public:
    ClickUntilHiddenStep(std::string path, double timeout) : path_(std::move(path)), timeout_(timeout) {}
    StepStatus Tick(std::string& error) override {
        const double now = Time::unscaledTime();
        if (!start_) start_ = now;
        // A click in progress is finished before visibility or the timeout is looked at. Otherwise
        // an object that hides on the press would end the step with the pointer still down.
        if (click_) {
            const StepStatus status = click_->Tick(error);
            // A click that cannot be made, for example because the object is covered, fails the
            // whole step at once; it is not tried again until the timeout.
            if (status == StepStatus::Failed) return status;
            if (status == StepStatus::Done) {
                click_.reset();
                nextClick_ = now + kPause;
            }
            return StepStatus::Running;
        }
        // Any reason for not showing counts as hidden, so a misspelt path also ends the step as
        // Done. Testing this before the timeout lets an object that hides on the very last frame
        // pass.
        if (!WhyNotVisible(path_).empty()) return StepStatus::Done;
        // With a timeout of 0 a visible object fails on the first Tick, before any click is made.
        if (now - *start_ >= timeout_) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", timeout_);
            error = std::string("still visible after ") + seconds + " s of clicking";
            return StepStatus::Failed;
        }
        if (now >= nextClick_) {
            click_ = std::make_unique<ClickStep>(path_);
            // Presses in this same frame. The call goes only one level deep, because click_ is now
            // set and its branch always returns.
            return Tick(error);
        }
        return StepStatus::Running;
    }

private:
    static constexpr double kPause = 0.5;
    std::string path_;
    double timeout_;
    std::optional<double> start_;
    double nextClick_ = 0;
    std::unique_ptr<ClickStep> click_;
};

// press: down now, up next frame. hold KEY: down. hold KEY S: down, up after S seconds of game time.
// release: up. Each takes at least one frame, so the game sees every change.
class KeyStep : public ScriptStep {
public:
    // Hold leaves the key down when the step ends, until a later step lets it up. HoldFor is the
    // only mode that reads seconds_.
    enum class Mode { Press, Hold, HoldFor, Release };
    KeyStep(KeyCode key, Mode mode, double seconds) : key_(key), mode_(mode), seconds_(seconds) {}
    StepStatus Tick(std::string&) override {
        if (!start_) {
            start_ = Time::time();
            // Press, Hold and HoldFor send a key down here; Release sends a key up.
            Input::InjectKey(key_, mode_ != Mode::Release);
            return StepStatus::Running;
        }
        if (mode_ == Mode::Press) {
            Input::InjectKey(key_, false);
            return StepStatus::Done;
        }
        if (mode_ == Mode::HoldFor) {
            // The same small tolerance as in WaitStep. With 0 seconds the key still stays down for
            // one frame, since this line is first reached on the second Tick.
            if (Time::time() - *start_ < seconds_ - 1e-4) return StepStatus::Running;
            Input::InjectKey(key_, false);
        }
        // Hold and Release arrive here on their second Tick with nothing more to inject; the extra
        // frame is what lets the game see the change.
        return StepStatus::Done;
    }

private:
    KeyCode key_;
    Mode mode_;
    double seconds_;
    std::optional<double> start_;
};

// press-until-hidden: the key pressed every half second (real time) until the object is hidden (a "tap to
// continue" screen played with the keys).
class PressUntilHiddenStep : public ScriptStep {
public:
    PressUntilHiddenStep(KeyCode key, std::string path, double timeout)
        : key_(key), path_(std::move(path)), timeout_(timeout) {}
    StepStatus Tick(std::string& error) override {
        const double now = Time::unscaledTime();
        if (!start_) start_ = now;
        if (press_) {
            // A KeyStep never returns Failed, so anything but Running means the key is up again.
            if (press_->Tick(error) == StepStatus::Running) return StepStatus::Running;
            press_.reset();
            // The pause is counted from the release, not from the press.
            nextPress_ = now + kPause;
            return StepStatus::Running;
        }
        // As in ClickUntilHiddenStep, a missing object counts as hidden, and this test comes
        // before the timeout.
        if (!WhyNotVisible(path_).empty()) return StepStatus::Done;
        if (now - *start_ >= timeout_) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", timeout_);
            error = std::string("still visible after ") + seconds + " s of key presses";
            return StepStatus::Failed;
        }
        if (now >= nextPress_) {
            press_ = std::make_unique<KeyStep>(key_, KeyStep::Mode::Press, 0);
            // Sends the key down in this frame through the press_ branch above, which always
            // returns.
            return Tick(error);
        }
        return StepStatus::Running;
    }

private:
    static constexpr double kPause = 0.5;
    KeyCode key_;
    std::string path_;
    double timeout_;
    std::optional<double> start_;
    double nextPress_ = 0;
    std::unique_ptr<KeyStep> press_;
};

// Decides on its first Tick and never waits; WaitUntilStep is the one that gives the object time.
class ExpectStep : public ScriptStep {
public:
    ExpectStep(std::string path, bool visible) : path_(std::move(path)), visible_(visible) {}
    StepStatus Tick(std::string& error) override {
        const std::string why = WhyNotVisible(path_);
        // An empty reason means visible, so equality means the state is the expected one.
        // expect-hidden therefore passes for a missing, inactive or off-screen object.
        if (why.empty() == visible_) return StepStatus::Done;
        error = visible_ ? why : "visible";
        return StepStatus::Failed;
    }

private:
    std::string path_;
    bool visible_;
};

// The timeout runs on unscaled time, so a frozen game (time scale 0) still ends the wait.
class WaitUntilStep : public ScriptStep {
public:
    WaitUntilStep(std::string path, bool visible, double timeout)
        : path_(std::move(path)), visible_(visible), timeout_(timeout) {}
    StepStatus Tick(std::string& error) override {
        if (!start_) start_ = Time::unscaledTime();
        const std::string why = WhyNotVisible(path_);
        // Tested before the timeout, so a timeout of 0 makes a single check, like ExpectStep.
        if (why.empty() == visible_) return StepStatus::Done;
        if (Time::unscaledTime() - *start_ < timeout_) return StepStatus::Running;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", timeout_);
        // Gives for example "not visible within 5 s (inactive)". The reason is added only when
        // waiting for visible; when waiting for hidden it is empty here.
        error = std::string("not ") + (visible_ ? "visible" : "hidden") + " within " + seconds + " s" +
                (visible_ ? " (" + why + ")" : "");
        return StepStatus::Failed;
    }

private:
    std::string path_;
    bool visible_;
    double timeout_;
    std::optional<double> start_;
};

// Headless runs draw nothing: the step is skipped with a note, so one script serves both modes.
class ScreenshotStep : public ScriptStep {
public:
    explicit ScreenshotStep(std::filesystem::path file) : file_(std::move(file)) {}
    StepStatus Tick(std::string& message) override {
        World* world = World::Current();
        // Looked up on every Tick instead of being kept, so no pointer to the render system is
        // held between frames.
        RenderSystem* render = world ? world->FindSystem<RenderSystem>() : nullptr;
        if (!requested_) {
            if (!render) {
                // This text is a note and not an error: it goes out with Done.
                message = "screenshot " + file_.string() + " skipped: nothing is drawn without a window";
                return StepStatus::Done;
            }
            std::error_code ec;
            // A bare file name has no folder to create. The error code keeps create_directories
            // from throwing.
            if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
            render->RequestScreenshot(file_);
            requested_ = true;
            // The request is only polled from the next Tick on: first until it is no longer
            // pending, then for whether the file was written.
            return StepStatus::Running;
        }
        if (render && render->screenshotPending()) return StepStatus::Running;
        if (render && render->screenshotWritten()) return StepStatus::Done;
        // Also reached when the render system has gone since the request was made.
        message = "cannot write " + file_.string();
        return StepStatus::Failed;
    }

private:
    std::filesystem::path file_;
    bool requested_ = false;
};

// The screen rectangles of interface objects as they are this frame, for a test to check a layout against:
// {"screen": [w, h], "objects": {PATH: {"rect": [x, y, w, h]} or {"missing": WHY}}}, in pixels from the
// lower-left corner. An object that does not show (missing, inactive) is listed with the reason.
class WriteRectsStep : public ScriptStep {
public:
    WriteRectsStep(std::filesystem::path file, std::vector<std::string> paths)
        : file_(std::move(file)), paths_(std::move(paths)) {}
    StepStatus Tick(std::string& error) override {
        Json objects = Json::object();
        for (const std::string& path : paths_) {
            GameObject* object = GameObject::FindInScenes(path);
            const auto* rect = object ? dynamic_cast<const RectTransform*>(&object->transform()) : nullptr;
            // Tested before rect, because rect is null both for a missing object and for one
            // without a RectTransform.
            if (!object) {
                objects[path] = {{"missing", GameObject::FindInScenes(path, true) ? "inactive" : "missing"}};
            } else if (!rect) {
                objects[path] = {{"missing", "not an interface object"}};
            } else {
                // No screen check is made, so an object outside the screen is listed with its
                // rectangle, unlike in WhyNotVisible. A path given twice gives one entry.
                const Rect r = rect->screenRect();
                objects[path] = {{"rect", {r.x, r.y, r.width, r.height}}};
            }
        }
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        std::ofstream out(file_);
        out << Json{{"screen", {Input::screenWidth(), Input::screenHeight()}}, {"objects", objects}}.dump(1) << "\n";
        // A file that could not be opened, for example because its folder could not be made,
        // leaves the stream failed through the write, so this one test covers both.
        if (out) return StepStatus::Done;
        error = "cannot write " + file_.string();
        return StepStatus::Failed;
    }

private:
    std::filesystem::path file_;
    std::vector<std::string> paths_;
};

// Does nothing but return Done when there is no current world or the world has no ScriptRunner.
class QuitStep : public ScriptStep {
public:
    explicit QuitStep(int code) : code_(code) {}
    StepStatus Tick(std::string&) override {
        if (World* world = World::Current())
            if (ScriptRunner* runner = world->FindSystem<ScriptRunner>()) runner->Finish(code_);
        return StepStatus::Done;
    }

private:
    int code_;
};

// Both limits are inclusive. Callers index args only after this returns true, so the minimum must
// cover each argument they read without a size check of their own.
bool Arity(const std::vector<std::string>& args, size_t min, size_t max, std::string& error) {
    if (args.size() >= min && args.size() <= max) return true;
    error = args.size() < min ? "missing argument" : "too many arguments";
    return false;
}

}  // namespace

// Add a command here with its usage text and a factory. A factory that returns null must also set
// the error, as the ones below do, since it is the only explanation the script's author gets.
ScriptCommands ScriptCommands::Standard() {
    ScriptCommands c;
    c.Add("wait", "wait SECONDS", [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
        if (!Arity(a, 1, 1, e)) return nullptr;
        const auto s = ParseSeconds(a[0]);
        if (!s) e = "'" + a[0] + "' is not a number of seconds";
        return s ? std::make_unique<WaitStep>(*s) : nullptr;
    });
    c.Add("frames", "frames N", [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
        if (!Arity(a, 1, 1, e)) return nullptr;
        const auto n = ParseCount(a[0]);
        if (!n) e = "'" + a[0] + "' is not a number of frames";
        return n ? std::make_unique<FramesStep>(*n) : nullptr;
    });
    c.Add("click", "click PATH", [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
        if (!Arity(a, 1, 1, e)) return nullptr;
        return std::make_unique<ClickStep>(a[0]);
    });
    // Makes the factory for one key command. The mode is captured by value because the factory
    // outlives this call.
    const auto key = [](KeyStep::Mode mode) {
        return [mode](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
            // Only hold takes a second argument; "press a 2" is refused as too many arguments.
            const size_t max = mode == KeyStep::Mode::Hold ? 2 : 1;
            if (!Arity(a, 1, max, e)) return nullptr;
            const auto k = ParseKey(a[0]);
            if (!k) {
                e = "unknown key '" + a[0] + "'";
                return nullptr;
            }
            if (a.size() == 1) return std::make_unique<KeyStep>(*k, mode, 0);
            const auto s = ParseSeconds(a[1]);
            if (!s) e = "'" + a[1] + "' is not a number of seconds";
            // A duration turns Hold into HoldFor: "hold shift 2" lets the key up by itself, while
            // "hold shift" does not.
            return s ? std::make_unique<KeyStep>(*k, KeyStep::Mode::HoldFor, *s) : nullptr;
        };
    };
    c.Add("press", "press KEY", key(KeyStep::Mode::Press));
    c.Add("hold", "hold KEY [SECONDS]", key(KeyStep::Mode::Hold));
    c.Add("release", "release KEY", key(KeyStep::Mode::Release));
    const auto expect = [](bool visible) {
        return [visible](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
            if (!Arity(a, 1, 1, e)) return nullptr;
            return std::make_unique<ExpectStep>(a[0], visible);
        };
    };
    c.Add("expect-visible", "expect-visible PATH", expect(true));
    c.Add("expect-hidden", "expect-hidden PATH", expect(false));
    const auto waitUntil = [](bool visible) {
        return [visible](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
            if (!Arity(a, 2, 2, e)) return nullptr;
            const auto s = ParseSeconds(a[1]);
            if (!s) e = "'" + a[1] + "' is not a timeout in seconds";
            return s ? std::make_unique<WaitUntilStep>(a[0], visible, *s) : nullptr;
        };
    };
    c.Add("wait-until-visible", "wait-until-visible PATH TIMEOUT", waitUntil(true));
    c.Add("wait-until-hidden", "wait-until-hidden PATH TIMEOUT", waitUntil(false));
    c.Add("click-until-hidden", "click-until-hidden PATH TIMEOUT",
          [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
              if (!Arity(a, 2, 2, e)) return nullptr;
              const auto s = ParseSeconds(a[1]);
              if (!s) e = "'" + a[1] + "' is not a timeout in seconds";
              return s ? std::make_unique<ClickUntilHiddenStep>(a[0], *s) : nullptr;
          });
    c.Add("press-until-hidden", "press-until-hidden KEY PATH TIMEOUT",
          [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
              if (!Arity(a, 3, 3, e)) return nullptr;
              const auto k = ParseKey(a[0]);
              if (!k) {
                  e = "unknown key '" + a[0] + "'";
                  return nullptr;
              }
              const auto s = ParseSeconds(a[2]);
              if (!s) e = "'" + a[2] + "' is not a timeout in seconds";
              return s ? std::make_unique<PressUntilHiddenStep>(*k, a[1], *s) : nullptr;
          });
    c.Add("screenshot", "screenshot FILE",
          [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
              if (!Arity(a, 1, 1, e)) return nullptr;
              return std::make_unique<ScreenshotStep>(a[0]);
          });
    c.Add("write-rects", "write-rects FILE PATH...",
          [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
              // Passing the list's own size as the maximum leaves the number of paths open. With
              // fewer than two words the minimum still fails, so begin() + 1 below is valid.
              if (!Arity(a, 2, a.size(), e)) return nullptr;
              return std::make_unique<WriteRectsStep>(a[0], std::vector<std::string>(a.begin() + 1, a.end()));
          });
    c.Add("quit", "quit [CODE]", [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
        if (!Arity(a, 0, 1, e)) return nullptr;
        if (a.empty()) return std::make_unique<QuitStep>(0);
        const auto code = ParseCount(a[0]);
        // The empty test must come first, since *code may be read only when there is a value.
        // "quit 255" is accepted and "quit 256" refused, so the cast to int below cannot overflow.
        if (!code || *code > 255) {
            e = "'" + a[0] + "' is not an exit code (0-255)";
            return nullptr;
        }
        return std::make_unique<QuitStep>(static_cast<int>(*code));
    });
    return c;
}

}  // namespace engine
