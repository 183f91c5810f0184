/*
 * Drives the settings page. Init finds the controls by path and wires the buttons; a choice is
 * written to MyGame::settings and Refresh then repaints the rows from what is in effect, so the
 * page keeps no copy of the values. Its own state is picking_, the action waiting for a key, and
 * pickFrame_, the frame in which that wait began. Update either looks for that key or lets a back
 * key close the page. Init has to run before Show, because the rows hold null pointers until then.
 */
#include "frontend/settings/PopupSettings.h"

#include <cmath>
#include <string>

#include "engine/ui/FocusScope.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/BackKey.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "frontend/game/RaceKeys.h"
#include "frontend/popups/PopupConfirm.h"
#include "platform/sound/SoundManager.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupSettings);

using engine::Button;
using engine::GameObject;
using engine::KeyCode;
using engine::Text;

namespace {

namespace paths = ui::Popup_Settings;

// The chosen answer of a row stands out in the accent colour; the other one sits back.
constexpr engine::Color kChosen{0.239f, 0.545f, 1.0f};  // #3d8bff
constexpr engine::Color kIdle{0.890f, 0.910f, 0.957f};  // #e3e8f4
constexpr engine::Color kChosenText{1, 1, 1};
constexpr engine::Color kIdleText{0.169f, 0.227f, 0.404f};  // #2b3a67

Text* TextAt(GameObject* item, std::string_view path) {
    return UIUtils::getComponent<Text>(item, path);
}

Button* ButtonAt(GameObject* item, std::string_view path) {
    return UIUtils::getComponent<Button>(item, path);
}

// Null buttons are skipped, so Init can wire controls without testing each one. The listener owns
// the action, which still runs when there is no sound manager.
void OnClickWithSound(Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.AddListener([action = std::move(action)] {
        if (MyGame::soundManager) MyGame::soundManager->playButtonDefault();
        action();
    });
}

}  // namespace

// Takes back the listener added in Init, so the language list keeps no callback for a page that is
// gone.
PopupSettings::~PopupSettings() {
    StrData::onLanguageChanged.Remove(languageSubscription_);
}

// May be null; each caller checks before using it.
GameSettings* PopupSettings::Settings() {
    return MyGame::settings;
}

// Meant to run once per page: a second run would add every click listener again, so one press of
// plus would step the volume twice.
void PopupSettings::Init(GameObject* item) {
    // Its own Esc/Start/B handling (BackKey) answers the back keys; the navigator only moves and presses.
    engine::FocusScope::LeaveBackKeysToScreen(item);
    info = UIUtils::getChildObject(item, paths::Info);
    buttonClose = ButtonAt(item, paths::Info_Button_Close);
    buttonResetKeys = ButtonAt(item, paths::Info_Buttons_Button_ResetKeys);
    buttonQuit = ButtonAt(item, paths::Info_Buttons_Button_Quit);
    // The values follow the field order of VolumeRow: minus, plus, bar, value. Swapping the two
    // buttons would still compile but reverse the row.
    music = {ButtonAt(item, paths::Info_Rows_Music_Button_Minus), ButtonAt(item, paths::Info_Rows_Music_Button_Plus),
             UIUtils::getComponent<engine::Image>(item, paths::Info_Rows_Music_Bar),
             TextAt(item, paths::Info_Rows_Music_Text_Value)};
    effects = {ButtonAt(item, paths::Info_Rows_Effects_Button_Minus),
               ButtonAt(item, paths::Info_Rows_Effects_Button_Plus),
               UIUtils::getComponent<engine::Image>(item, paths::Info_Rows_Effects_Bar),
               TextAt(item, paths::Info_Rows_Effects_Text_Value)};
    // In a ChoiceRow the second button stands for "true" in ShowChoice, so windowed, English and
    // off come first.
    display = {ButtonAt(item, paths::Info_Rows_Display_Button_Windowed),
               ButtonAt(item, paths::Info_Rows_Display_Button_Fullscreen)};
    language = {ButtonAt(item, paths::Info_Rows_Language_Button_English),
                ButtonAt(item, paths::Info_Rows_Language_Button_Chinese)};
    fps = {ButtonAt(item, paths::Info_Rows_Fps_Button_Off), ButtonAt(item, paths::Info_Rows_Fps_Button_On)};
    // The fixed buttons must keep the order of GameSettings::kRenderScales, since clicks, captions
    // and highlights pair them by index. A slot left without a button is null and the loops skip
    // it.
    renderScale = {ButtonAt(item, paths::Info_Rows_RenderScale_Button_Auto),
                   {ButtonAt(item, paths::Info_Rows_RenderScale_Button_100),
                    ButtonAt(item, paths::Info_Rows_RenderScale_Button_75),
                    ButtonAt(item, paths::Info_Rows_RenderScale_Button_50)}};
    keySwitch = {ButtonAt(item, paths::Info_Rows_KeySwitch_Button_Key),
                 TextAt(item, paths::Info_Rows_KeySwitch_Button_Key_Text)};
    keyBoost = {ButtonAt(item, paths::Info_Rows_KeyBoost_Button_Key),
                TextAt(item, paths::Info_Rows_KeyBoost_Button_Key_Text)};

    // The volume values, key names and scale percentages are not localized here, because Refresh
    // and the loop below write them.
    Localize(TextAt(item, paths::Info_Text_Title), STR::SETTINGS);
    Localize(TextAt(item, paths::Info_Rows_Music_Text_Label), STR::MUSIC_VOLUME);
    Localize(TextAt(item, paths::Info_Rows_Effects_Text_Label), STR::EFFECTS_VOLUME);
    Localize(TextAt(item, paths::Info_Rows_Display_Text_Label), STR::DISPLAY_MODE);
    Localize(TextAt(item, paths::Info_Rows_Display_Button_Windowed_Text), STR::WINDOWED);
    Localize(TextAt(item, paths::Info_Rows_Display_Button_Fullscreen_Text), STR::FULLSCREEN);
    Localize(TextAt(item, paths::Info_Rows_Language_Text_Label), STR::LANGUAGE);
    Localize(TextAt(item, paths::Info_Rows_Language_Button_English_Text), STR::LANGUAGE_ENGLISH);
    Localize(TextAt(item, paths::Info_Rows_Language_Button_Chinese_Text), STR::LANGUAGE_CHINESE);
    Localize(TextAt(item, paths::Info_Rows_Fps_Text_Label), STR::SHOW_FPS);
    Localize(TextAt(item, paths::Info_Rows_Fps_Button_Off_Text), STR::SETTING_OFF);
    Localize(TextAt(item, paths::Info_Rows_Fps_Button_On_Text), STR::SETTING_ON);
    Localize(TextAt(item, paths::Info_Rows_RenderScale_Text_Label), STR::RENDER_SCALE);
    Localize(TextAt(item, paths::Info_Rows_RenderScale_Button_Auto_Text), STR::RENDER_SCALE_AUTO);
    Localize(TextAt(item, paths::Info_Rows_KeySwitch_Text_Label), STR::KEY_SWITCH);
    Localize(TextAt(item, paths::Info_Rows_KeyBoost_Text_Label), STR::KEY_BOOST);
    Localize(TextAt(item, paths::Info_Buttons_Button_ResetKeys_Text), STR::RESET_KEYS);
    Localize(TextAt(item, paths::Info_Buttons_Button_Quit_Text), STR::QUIT_GAME);
    // The key buttons write their keys, or the prompt, in the new language too.
    languageSubscription_ = StrData::onLanguageChanged.Add([self = engine::Ref<PopupSettings>(this)] {
        // Goes through the Ref and tests it, so a call that finds no page does nothing.
        if (PopupSettings* popup = self.get()) popup->Refresh();
    });

    // Any other control ends a key pick that is waiting.
    const auto OnClick = [this](Button* button, std::function<void()> action) {
        OnClickWithSound(button, [this, action = std::move(action)] {
            // Cleared before the action, not after it: StartKeyPick sets picking_ itself, so
            // pressing Boost while Switch is waiting moves the wait to Boost. Clearing it
            // afterwards would cancel the new pick at once.
            picking_.reset();
            action();
        });
    };
    OnClick(music.minus, [this] { StepVolume(Volume::Music, -1); });
    OnClick(music.plus, [this] { StepVolume(Volume::Music, 1); });
    OnClick(effects.minus, [this] { StepVolume(Volume::Effects, -1); });
    OnClick(effects.plus, [this] { StepVolume(Volume::Effects, 1); });
    OnClick(display.first, [this] { ChooseFullscreen(false); });
    OnClick(display.second, [this] { ChooseFullscreen(true); });
    OnClick(language.first, [this] { ChooseLanguage(LanguageType::English); });
    OnClick(language.second, [this] { ChooseLanguage(LanguageType::Chinese); });
    OnClick(fps.first, [this] { ChooseShowFps(false); });
    OnClick(fps.second, [this] { ChooseShowFps(true); });
    OnClick(renderScale.automatic, [this] { ChooseRenderScale(std::nullopt); });
    for (size_t i = 0; i < renderScale.fixed.size(); ++i) {
        OnClick(renderScale.fixed[i], [this, scale = GameSettings::kRenderScales[i]] { ChooseRenderScale(scale); });
        // The page's own captions: the scales as the settings store them.
        if (Button* button = renderScale.fixed[i]) {
            if (Text* caption = TextAt(button->gameObject(), "Text"))
                caption->SetText(std::to_string(static_cast<int>(std::lround(GameSettings::kRenderScales[i] * 100))) +
                                 "%");
        }
    }
    OnClick(keySwitch.button, [this] { StartKeyPick(RaceAction::Switch); });
    OnClick(keyBoost.button, [this] { StartKeyPick(RaceAction::Boost); });
    OnClick(buttonResetKeys, [this] { ResetKeys(); });
    OnClick(buttonQuit, [this] { AskQuit(); });
    // Wired without the wrapper because Close plays its own sound; OnClick would add the button
    // sound to it.
    if (buttonClose) buttonClose->onClick.AddListener([this] { Close(); });
}

void PopupSettings::Show() {
    picking_.reset();
    Refresh();
    // Over a frozen race too: the card grows on real time.
    if (info) UITweens::ScaleFrom(info->transform(), 0.6f, 1, kCardInDuration).SetUpdate(true);
}

void PopupSettings::Refresh() {
    const GameSettings* settings = Settings();
    // Without settings the rows keep what they last showed.
    if (!settings) return;
    ShowVolume(music, settings->musicVolume());
    ShowVolume(effects, settings->effectsVolume());
    // What is in effect: a --fullscreen of the command line or a --debug LANGUAGE wins over the stored choice.
    ShowChoice(display, engine::Screen::fullScreen());
    ShowChoice(language, StrData::language() == LanguageType::Chinese);
    ShowChoice(fps, settings->showFps());
    // An empty value means automatic. It compares unequal to every fixed scale, so only the
    // automatic button lights up. The comparison is exact, which suits the click handlers: they
    // pass the table's own numbers.
    const std::optional<float> scale = settings->renderScale();
    ShowChosen(renderScale.automatic, !scale);
    for (size_t i = 0; i < renderScale.fixed.size(); ++i)
        ShowChosen(renderScale.fixed[i], scale == GameSettings::kRenderScales[i]);
    const RaceKeys::Bindings bindings = RaceKeys::SavedBindings();
    for (const auto& [action, row] :
         {std::pair{RaceAction::Switch, &keySwitch}, std::pair{RaceAction::Boost, &keyBoost}}) {
        if (!row->text) continue;
        // With no pick running, picking_ is empty and equals neither action, so both rows show
        // their keys. During a pick only the waiting row shows the prompt.
        row->text->SetText(picking_ == action ? StrData::GetStr(STR::PRESS_A_KEY)
                                              : RaceKeys::KeysLabel(action, bindings));
    }
    ShowChosen(keySwitch.button, picking_ == RaceAction::Switch);
    ShowChosen(keyBoost.button, picking_ == RaceAction::Boost);
}

// Takes a fraction: 0.3 fills the bar to 0.3 and reads "30%". Tenths have no exact binary form, so
// a bare cast could turn 0.6999999 into 69%; lround gives 70%.
void PopupSettings::ShowVolume(const VolumeRow& row, float volume) {
    if (row.bar) row.bar->fillAmount = volume;
    if (row.value) row.value->SetText(std::to_string(static_cast<int>(std::lround(volume * 100))) + "%");
}

void PopupSettings::ShowChoice(const ChoiceRow& row, bool second) {
    ShowChosen(row.first, !second);
    ShowChosen(row.second, second);
}

// Colours the face and the child named "Text"; a button lacking either keeps the rest of its look.
void PopupSettings::ShowChosen(Button* button, bool chosen) {
    if (!button) return;
    if (auto* face = button->gameObject()->GetComponent<engine::Image>()) face->color = chosen ? kChosen : kIdle;
    if (auto* caption = UIUtils::getComponent<Text>(button->gameObject(), "Text"))
        caption->color = chosen ? kChosenText : kIdleText;
}

void PopupSettings::StepVolume(Volume which, int steps) {
    GameSettings* settings = Settings();
    if (!settings) return;
    // Both sides become float first, as whole-number division of 1 by the step count would give 0.
    // With tenths, plus at 0.3 asks for 0.4. The sum is not limited here, so at 1.0 plus hands 1.1
    // to the setter.
    const float step = static_cast<float>(steps) / static_cast<float>(GameSettings::kVolumeSteps);
    if (which == Volume::Music) {
        settings->SetMusicVolume(settings->musicVolume() + step);
    } else {
        settings->SetEffectsVolume(settings->effectsVolume() + step);
    }
    Refresh();
}

// The highlight comes from the screen's own mode, read back in Refresh, and not from the argument.
void PopupSettings::ChooseFullscreen(bool fullscreen) {
    if (GameSettings* settings = Settings()) settings->SetFullscreen(fullscreen);
    Refresh();
}

void PopupSettings::ChooseLanguage(LanguageType chosen) {
    // The page redraws itself when the language has changed.
    if (GameSettings* settings = Settings()) settings->SetLanguage(chosen);
    // Needed besides the language listener: pressing the language already in use may change
    // nothing, yet the click has just ended any key pick and its prompt must go.
    Refresh();
}

void PopupSettings::ChooseShowFps(bool show) {
    if (GameSettings* settings = Settings()) settings->SetShowFps(show);
    Refresh();
}

void PopupSettings::ChooseRenderScale(std::optional<float> scale) {
    if (GameSettings* settings = Settings()) settings->SetRenderScale(scale);
    Refresh();
}

// Pressing the key button again restarts the wait with a new frame number.
void PopupSettings::StartKeyPick(RaceAction action) {
    picking_ = action;
    // The key that pressed the button (Enter on a focused one) is not the answer.
    pickFrame_ = engine::Time::frameCount();
    Refresh();
}

// KeyCode::None for both actions means the default keys, not actions without a key.
void PopupSettings::ResetKeys() {
    if (GameSettings* settings = Settings()) settings->SetKeys(KeyCode::None, KeyCode::None);
    Refresh();
}

void PopupSettings::AskQuit() {
    UIManager* ui = MyGame::uiManager.get();
    if (!ui) return;
    // The click has already cleared a waiting pick; this removes its prompt before the question
    // appears.
    Refresh();
    PopupConfirm::Data question;
    question.title = STR::QUIT_TITLE;
    question.text = STR::QUIT_TEXT;
    question.confirm = STR::QUIT;
    question.cancel = STR::CANCEL;
    // The records were saved at the end of the frame that changed them: nothing is left to do but stop.
    question.onConfirm = [] { engine::Application::Quit(0); };
    // `question` is a local, so the pointer is good only until this function returns.
    ui->ShowPopup(UIConst::POPUP_CONFIRM, &question);
}

void PopupSettings::Close() {
    // An inactive page is left alone, so a repeated close neither plays the sound nor removes it
    // again.
    if (!gameObject()->activeSelf()) return;
    if (MyGame::soundManager) MyGame::soundManager->playSound(SoundType::Back);
    Remove();
}

// Expects picking_ to be set, as Update checks, because it is dereferenced below. In the frame the
// pick began it does nothing, since the Enter that pressed the button still counts as down.
void PopupSettings::PickKey() {
    if (engine::Time::frameCount() == pickFrame_) return;
    // Tested before the scan, so a close key cancels the pick instead of being bound. The saved
    // keys stay as they were.
    if (BackKey::Take(*gameObject(), BackKey::kCloseKeys)) {
        picking_.reset();
        Refresh();
        return;
    }
    // Starts after None and stops before Count. If two usable keys go down in one frame, the one
    // with the lower code wins.
    for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        // A key that cannot be bound is passed over and the wait goes on.
        if (!engine::Input::GetKeyDown(key) || !RaceKeys::CanBind(key)) continue;
        // Copied out first, because the reset empties picking_ and Bind still needs the action.
        const RaceAction action = *picking_;
        picking_.reset();
        // Bind starts from the saved pair and returns a whole pair, so both keys are stored
        // together.
        const RaceKeys::Bindings bound = RaceKeys::Bind(RaceKeys::SavedBindings(), action, key);
        if (GameSettings* settings = Settings()) settings->SetKeys(bound.switchKey, bound.boostKey);
        Refresh();
        return;
    }
}

// While a pick waits, back keys belong to it: the first Esc ends the pick, and a later one closes
// the page.
void PopupSettings::Update() {
    if (picking_) {
        PickKey();
        return;
    }
    if (BackKey::Take(*gameObject(), BackKey::kCloseKeys)) Close();
}

// A page disabled in the middle of a pick must not swallow a key when it is enabled again.
void PopupSettings::OnDisable() {
    picking_.reset();
}

}  // namespace cargame
