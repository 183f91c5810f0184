// The composition root: the start-up behaviour of the first scene creates every service in its order, publishes
// it in the registry (foundation/boot/MyGame.h) and wires the services to each other and to the screens.
#include "foundation/boot/MyGame.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/assets/Resources.h"
#include "engine/os/DataDir.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScale.h"
#include "foundation/boot/GameConstData.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MySceneManager.h"
#include "foundation/db/GameDB.h"
#include "foundation/settings/GameSettings.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "foundation/strings/StringUtils.h"
#include "foundation/time/Power.h"
#include "foundation/time/TimerManager.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/popups/PopupVideo.h"
#include "frontend/shop/ShopScreens.h"
#include "frontend/showroom/ModelShowManager.h"
#include "online/login/NetEngineManager.h"
#include "online/login/PlayerManager.h"
#include "online/net/DateTimeUtils.h"
#include "online/net/Messager.h"
#include "online/overlay/LoadingManager.h"
#include "online/overlay/WarningManager.h"
#include "platform/ads/AdsManager.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/notifications/FreedesktopNotifications.h"
#include "platform/notifications/LocalNotificationManager.h"
#include "platform/purchase/DesktopStore.h"
#include "platform/purchase/PriceFormat.h"
#include "platform/purchase/PurchaseManager.h"
#include "platform/sound/SoundManager.h"
#include "progression/cars/CarData.h"
#include "progression/cars/CarUpgradeData.h"
#include "progression/chests/ChestData.h"
#include "progression/items/CurrencyData.h"
#include "progression/lottery/LotteryData.h"
#include "progression/missions/MissionData.h"
#include "progression/ranks/RankData.h"
#include "progression/shop/ShopData.h"
#include "progression/sign/SignRewardData.h"
#include "race/ai/PlayerNameData.h"
#include "race/track/RoadChunkData.h"

namespace cargame {

using engine::Log;

ENGINE_REGISTER_COMPONENT(MyGame);

namespace {

// Owns the services for the run; the registry's fields point into it.
struct Services {
    std::shared_ptr<cargame::GameDB> db;
    std::unique_ptr<GameSettings> settings;
    std::unique_ptr<GameConstData> consts;
    std::unique_ptr<GameData> data;
    std::unique_ptr<CurrencyData> currencys;
    std::unique_ptr<RankData> ranks;
    std::unique_ptr<ChestData> chests;
    std::unique_ptr<CarData> cars;
    std::unique_ptr<CarUpgradeData> upgrades;
    std::unique_ptr<SoundManager> soundManager;
    std::unique_ptr<MissionData> missions;
    std::unique_ptr<Power> power;
    std::unique_ptr<ShopData> shop;
    std::unique_ptr<LotteryData> lottery;
    // The rivals' display names draw from a generator of their own, so naming them never shifts the draws that
    // decide a race.
    engine::Random nameRandom;
    std::unique_ptr<PlayerNameData> playerNames;
    std::unique_ptr<SignRewardData> signReward;
    std::unique_ptr<RoadChunkData> roadChunks;
    // The once-a-second check of the day roll-over while the game runs.
    engine::Ref<TimerManager> timer;
    TimerManager::SubscriptionId dayCheck = 0;
};

std::unique_ptr<Services>& Owned() {
    static std::unique_ptr<Services> services;
    return services;
}

// The desktop's icon and menu entry name the game in its notifications.
constexpr const char* kDesktopId = "io.github.cargame.Cargame";

// TEST_ACCOUNT: a tester's second account on the same machine.
constexpr const char* kTestAccountSuffix = "-test";

// What the store shows of a real-money row: its name and the goods, in the player's words.
std::vector<ProductDefinition> StoreCatalogue(const ShopData& shop) {
    std::vector<ProductDefinition> products;
    for (const DBShop* row : shop.GetBuyItems()) {
        std::string goods = StringUtils::moneyToSDKString(row->count);
        if (row->commonItem && row->commonItem->itemType == ItemType::Currency)
            goods += " " + StrData::GetStr(row->commonItem->currencyID == CurrencyID::GEM ? STR::CURRENCY_GEM
                                           : row->commonItem->currencyID == CurrencyID::COIN ? STR::CURRENCY_COIN
                                                                                              : STR::CURRENCY_POWER);
        products.push_back({ShopData::ProductId(*row), StrData::GetStr(row->name), goods});
    }
    return products;
}

// The shop's real-money rows go through the desktop store; its dialog and the purchase results are screens.
void WirePurchases(ShopData& shop, LanguageType language) {
    shop.onPurchaseFinished.Add(ShopScreens::OnPurchaseFinished);
    shop.onPurchaseRestored.Add(ShopScreens::OnPurchaseRestored);
    PurchaseManager* purchases = PurchaseManager::Instance;
    if (!purchases) {
        Log::Warning("no PurchaseManager in the first scene: real-money articles cannot be bought");
        return;
    }
    DesktopStoreSettings settings;
    settings.catalogue = engine::Resources::Root() / "AssetsBundle" / "Store.json";
    settings.ledger = engine::DataDir::Get() / "purchases.json";
    settings.locale = PriceFormat::PlayerLocale(language == LanguageType::Chinese ? "zh_CN" : "en_US");
    auto store = std::make_unique<DesktopStore>(settings);
    store->SetDialog(ShopScreens::OpenStoreDialog);
    purchases->SetProvider(std::move(store));
    purchases->SetCatalogue(StoreCatalogue(shop));
    purchases->onRestoredPurchase = [](const std::string& product) {
        return MyGame::shop && MyGame::shop->GrantRestored(product);
    };
    // The goods are in the player's records on disk before the store marks the payment consumed.
    purchases->onGoodsGranted = [] {
        if (MyGame::data) MyGame::data->AutoSave();
    };
    shop.SetStore({[](const std::string& product) -> std::optional<std::string> {
                       return PurchaseManager::Instance ? PurchaseManager::Instance->GetPrice(product) : std::nullopt;
                   },
                   [](const std::string& product, std::function<void(bool)> done) {
                       if (PurchaseManager::Instance) {
                           PurchaseManager::Instance->Buy(product, std::move(done));
                       } else {
                           done(false);
                       }
                   }});
}

// Seconds until the chest is ready, or nothing when it is ready now.
std::optional<double> SecondsLeft(const ChestData& chests, ChestID id) {
    if (chests.IsTimeout(id)) return std::nullopt;
    return std::chrono::duration<double>(chests.GetTimeSpan(id)).count();
}

void WireNotifications() {
    LocalNotificationManager::SetService(
        std::make_unique<FreedesktopNotifications>(StrData::GetStr(STR::TIP_TITLE), kDesktopId, kDesktopId));
    LocalNotificationManager::ChestTimers timers;
    timers.freeChest = []() -> std::optional<double> {
        return MyGame::chests ? SecondsLeft(*MyGame::chests, ChestID::FREE) : std::nullopt;
    };
    timers.generalChest = []() -> std::optional<double> {
        if (!MyGame::chests || !MyGame::data) return std::nullopt;
        const auto queue = MyGame::data->GetGeneralChestQueue();
        for (int slot = 0; slot < static_cast<int>(queue.size()); ++slot)
            if (MyGame::chests->IsOpening(slot)) return SecondsLeft(*MyGame::chests, queue[slot]);
        return std::nullopt;
    };
    LocalNotificationManager::SetChestTimers(std::move(timers));
}

// The player's settings reach the sound, the window, the renderer and the texts: the volumes and the render scale
// at start (the language was chosen with the database and the window opened in its mode), then each setting when
// it is changed.
void ApplySettingsFromNowOn(GameSettings& settings) {
    const auto applyVolumes = [&settings] {
        if (SoundManager* sound = MyGame::soundManager)
            sound->SetVolumes(settings.musicVolume(), settings.effectsVolume());
    };
    applyVolumes();
    engine::RenderScale::SetFixed(settings.renderScale());
    settings.onChanged.Add([&settings, applyVolumes](SettingsTopic topic) {
        switch (topic) {
            case SettingsTopic::Volumes:
                applyVolumes();
                break;
            case SettingsTopic::Fullscreen:
                engine::Screen::SetFullScreen(settings.fullscreen());
                break;
            case SettingsTopic::Language:
                if (MyGame::GameDB) StrData::SelectLanguage(*MyGame::GameDB, settings.language());
                break;
            case SettingsTopic::RenderScale:
                engine::RenderScale::SetFixed(settings.renderScale());
                break;
            case SettingsTopic::ShowFps:
            case SettingsTopic::Keys:
                break;  // read where they are used
        }
    });
}

// The player hears once, at start, that saved records could not be read and start afresh.
void TellDamagedRecords(UIManager& screens, GameData& data) {
    if (data.DamagedRecords().empty() || !screens.popupMessage()) return;
    // The log names the files set aside; the player is told in plain words.
    data.TakeDamagedRecords();
    screens.ShowMessage(StrData::GetStr(STR::SAVE_RESET));
}

// A disk that is full (or a folder that cannot be written) keeps the progress in memory; the player hears once
// that it cannot be saved right now, and once that it is saved again.
void TellSaveTrouble(GameData& data) {
    auto tell = [](STR text) {
        UIManager* screens = MyGame::uiManager.get();
        if (screens && screens->popupMessage()) screens->ShowMessage(StrData::GetStr(text));
    };
    data.onSaveFailed.Add([tell] { tell(STR::SAVE_FAILED); });
    data.onSaveResumed.Add([tell] { tell(STR::SAVE_RESUMED); });
}

// Online, the client of the game server and its overlays exist before any screen sends a call; the splash logs in.
void WireOnline(const DebugSwitches& debug) {
    if (!debug.IsOnline()) return;
    Log::Info("online with the game server at " + Config::loginURL);
    Messager::Get();
    PlayerManager::Get();
    GameInfoManager::Get();
    LoadingManager::Get();
    WarningManager::Get();
    NetEngineManager& login = NetEngineManager::Get();
    login.useTestAccount = debug.TEST_ACCOUNT;
    login.testAccount = kTestAccountSuffix;
}

}  // namespace


bool MyGame::Create() {
    Release();
    const DebugSwitches debug = GameDebug::Instance ? GameDebug::Instance->switches() : DebugSwitches{};
    auto s = std::make_unique<Services>();
    try {
        s->db = cargame::GameDB::LoadAsset(cargame::GameDB::kResourcePath);
    } catch (const std::exception& e) {
        Log::Error(std::string("the game database is broken: ") + e.what());
        return false;
    }
    if (!s->db) {
        Log::Error("the game database (AssetsBundle/Data) is missing");
        return false;
    }
    // The developer switch names the language of a first start; the player's choice wins over it, and a
    // --debug LANGUAGE=... of the command line wins over both for that run.
    s->settings = std::make_unique<GameSettings>(debug.LANGUAGE);
    s->db->SelectLanguage(GameDebug::IsOverridden("LANGUAGE") ? debug.LANGUAGE : s->settings->language());
    const cargame::GameDB& db = *s->db;
    s->consts = std::make_unique<GameConstData>(&db);
    if (!s->consts->GetData()) {
        Log::Error("the game database has no constants row");
        return false;
    }
    engine::Random& random = engine::Random::Global();

    // The player state comes first: every rule service reads it when it is created. The daily/growth split
    // of the missions is answered from the rows, so the state can apply the day roll-over before the mission
    // service exists.
    GameDataSettings settings;
    settings.db = s->db;
    settings.consts = *s->consts->GetData();
    settings.debug = debug;
    settings.isDailyMission = MissionData::DailyMissionLookup(db);
    s->data = std::make_unique<GameData>(std::move(settings));
    GameData& data = *s->data;

    s->currencys = std::make_unique<CurrencyData>(db, data);
    s->ranks = std::make_unique<RankData>(db, data, debug);
    s->chests = std::make_unique<ChestData>(db, data, random, debug);
    s->cars = std::make_unique<CarData>(db, *s->consts, data, *s->ranks, debug);
    s->upgrades = std::make_unique<CarUpgradeData>(db, *s->consts, data, *s->cars, debug);
    uiManager = UIManager::Instance();
    s->soundManager = std::make_unique<SoundManager>();
    s->missions = std::make_unique<MissionData>(db, data, *s->chests);
    ChestData* chestService = s->chests.get();
    data.onGeneralChestAdded.Add([chestService](ChestID id) {
        chestService->UpdateStatistics(id);
        AnalyticsManager::GetChest(id);
    });

    if (TimerManager::Instance) {
        s->power = std::make_unique<Power>(data, *TimerManager::Instance, *s->consts->GetData(), debug);
        s->timer = TimerManager::Instance;
        s->dayCheck = TimerManager::Instance->AddOnUpdate([&data] { data.CheckNewDay(); });
    } else {
        Log::Error("no TimerManager in the first scene: energy does not regenerate");
    }
    s->shop = std::make_unique<ShopData>(db, data, *s->currencys, *s->chests);
    s->lottery = std::make_unique<LotteryData>(db, random);
    s->nameRandom.Seed(static_cast<std::uint64_t>(random.Range(0, std::numeric_limits<int>::max())));
    s->playerNames = std::make_unique<PlayerNameData>(db, s->nameRandom);
    s->signReward = std::make_unique<SignRewardData>(db, data, *s->chests);
    s->roadChunks = std::make_unique<RoadChunkData>(db, random);

    GameDB = s->db.get();
    consts = s->consts.get();
    MyGame::data = s->data.get();
    currencys = s->currencys.get();
    ranks = s->ranks.get();
    soundManager = s->soundManager.get();
    chests = s->chests.get();
    cars = s->cars.get();
    upgrades = s->upgrades.get();
    missions = s->missions.get();
    power = s->power.get();
    shop = s->shop.get();
    lottery = s->lottery.get();
    playerNames = s->playerNames.get();
    signReward = s->signReward.get();
    roadChunks = s->roadChunks.get();
    MyGame::settings = s->settings.get();
    Owned() = std::move(s);
    // The strings come before the screens, so the first texts they show (the notice about damaged saves among
    // them) are the player's words and not the table's keys.
    StrData::init(*GameDB);
    ApplySettingsFromNowOn(*MyGame::settings);
    if (UIManager* screens = uiManager.get()) {
        screens->init();
        TellDamagedRecords(*screens, *MyGame::data);
    }
    WireOnline(debug);
    WirePurchases(*shop, debug.LANGUAGE);
    if (AdsManager* ads = AdsManager::Instance) ads->clipPlayer = PopupVideo::Play;
    WireNotifications();
    TellSaveTrouble(*MyGame::data);
    Log::Info("Init Finished");
    return true;
}

void MyGame::Release() {
    GameDB = nullptr;
    data = nullptr;
    consts = nullptr;
    currencys = nullptr;
    chests = nullptr;
    cars = nullptr;
    upgrades = nullptr;
    ranks = nullptr;
    uiManager = nullptr;
    soundManager = nullptr;
    power = nullptr;
    shop = nullptr;
    lottery = nullptr;
    playerNames = nullptr;
    missions = nullptr;
    signReward = nullptr;
    roadChunks = nullptr;
    settings = nullptr;
    // Services that listen to others go before what they listen to.
    if (auto& s = Owned()) {
        if (TimerManager* timer = s->timer.get()) timer->RemoveOnUpdate(s->dayCheck);
        s->roadChunks.reset();
        s->signReward.reset();
        s->playerNames.reset();
        s->lottery.reset();
        s->shop.reset();
        s->power.reset();
        s->missions.reset();
        s->soundManager.reset();
        s->upgrades.reset();
        s->cars.reset();
        s->chests.reset();
        s->ranks.reset();
        s->currencys.reset();
        s->data.reset();
        s->settings.reset();
    }
    Owned().reset();
}

void MyGame::Awake() {
    gameObject()->DontDestroyOnLoad();
    if (!Create()) {
        Log::Error("start-up stopped: the game cannot run without its database");
        engine::Application::Quit(1);
        return;
    }
    AnalyticsManager::SetSceneProvider([] { return MySceneManager::GetCurrentScene(); });
    if (TimerManager::Instance) TimerManager::Instance->Init();
    StartCoroutine(SaveAtEndOfFrames());
    if (soundManager) soundManager->PlayMusic();
    if (UIManager* screens = uiManager.get()) screens->ShowPanel(UIConst::PANEL_SPLASH);
    if (ModelShowManager* showroom = ModelShowManager::Instance)
        showroom->MoveCamera(ModelShowCamera::DIRECTION::Left);
    MySceneManager::LoadEmptyScene();
}

engine::Coroutine MyGame::SaveAtEndOfFrames() {
    // After every per-frame update of the frame: the only save point.
    for (;;) {
        co_await engine::EndOfFrame{};
        if (data) data->AutoSave();
    }
}

void MyGame::Update() { LocalNotificationManager::Update(); }

// Minimised, or another window took the player's attention: tell them on the desktop when something is ready.
void MyGame::OnApplicationPause(bool paused) {
    if (paused) LocalNotificationManager::Add();
}

void MyGame::OnApplicationFocus(bool focused) {
    if (focused) {
        LocalNotificationManager::Clear();
    } else {
        LocalNotificationManager::Add();
    }
}

void MyGame::OnDestroy() {
    // The run is over (the world is shutting down): the records were written at the end of the last frame.
    // Notifications not shown yet go with it.
    LocalNotificationManager::Reset();
    if (data && !data->AutoSave()) Log::Error("quitting with progress that could not be saved");
    Release();
}

}  // namespace cargame
