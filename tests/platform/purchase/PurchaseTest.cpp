#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/os/Files.h"
#include "platform/purchase/DesktopStore.h"
#include "platform/purchase/PurchaseManager.h"

namespace cargame::testing {
namespace {

constexpr const char* kPriceList = R"({"currency": "USD", "products": [
    {"id": "MEDIUMGEMS", "price": 0.99}, {"id": "BIGGEMS", "price": 4.99}]})";

// One run of the game's purchasing: a world with the purchase manager on the desktop store, whose dialog the test
// answers. The price list and the ledger live in the test's folder and outlast the run.
class PurchaseRun {
public:
    PurchaseRun(const std::filesystem::path& folder, std::function<bool(const std::string&)> restore = nullptr) {
        DesktopStoreSettings settings{folder / "Store.json", folder / "data" / "purchases.json", "en_US"};
        auto owned = std::make_unique<DesktopStore>(settings);
        store = owned.get();
        store->SetDialog([this](const StoreDialogRequest& request, std::function<void(bool)> answer) {
            shownRequests.push_back(request);
            pendingAnswer = std::move(answer);
            return true;
        });
        manager = engine::GameObject::Create("Purchasing")->AddComponent<PurchaseManager>();
        manager->SetProvider(std::move(owned));
        manager->SetCatalogue({{"MEDIUMGEMS", "Handful of Gems", "80 gems"},
                               {"BIGGEMS", "Bag of Gems", "450 gems"},
                               {"ULTIMATEGEMS", "Mountain of Gems", "6000 gems"}});
        manager->onRestoredPurchase = std::move(restore);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // The player presses Buy (true) or Cancel in the store's dialog.
    void Answer(bool paid) {
        ASSERT_TRUE(pendingAnswer) << "no dialog is open";
        auto answer = std::move(pendingAnswer);
        pendingAnswer = nullptr;
        answer(paid);
    }

    engine::World world;
    PurchaseManager* manager = nullptr;
    DesktopStore* store = nullptr;
    std::vector<StoreDialogRequest> shownRequests;
    std::function<void(bool)> pendingAnswer;
};

class PurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("cargame-purchase-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 15, 10, 30, 0));
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        engine::Clock::UseSystem();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void WritePriceList(const char* text = kPriceList) { std::ofstream(folder / "Store.json") << text; }
    // The ledger as the store left it on disk: product -> state, in order.
    std::vector<std::pair<std::string, std::string>> Ledger() const {
        std::vector<std::pair<std::string, std::string>> out;
        const auto text = engine::ReadFile(folder / "data" / "purchases.json");
        if (!text) return out;
        const nlohmann::json doc = nlohmann::json::parse(*text);
        for (const auto& p : doc["purchases"]) out.emplace_back(p["product"], p["state"]);
        return out;
    }
    int LogLines(std::string_view part) const {
        int n = 0;
        for (const std::string& line : log) n += line.find(part) != std::string::npos;
        return n;
    }
    // A run whose store is ready.
    std::unique_ptr<PurchaseRun> Ready(std::function<bool(const std::string&)> restore = nullptr) {
        auto run = std::make_unique<PurchaseRun>(folder, std::move(restore));
        run->Step();
        EXPECT_TRUE(run->manager->IsInitialized());
        return run;
    }

    std::filesystem::path folder;
    std::vector<std::string> log;
};

TEST_F(PurchaseTest, WithoutItsPriceListTheStoreRetriesEverySecondUntilItCanReadIt) {
    PurchaseRun run(folder);
    run.Step();
    EXPECT_FALSE(run.manager->IsInitialized());
    EXPECT_EQ(run.manager->GetPrice("MEDIUMGEMS"), std::nullopt);
    run.StepSeconds(3.5);
    EXPECT_EQ(LogLines("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"), 4);

    WritePriceList(R"({"currency": "USD", "products": [{"id": "SOMETHING_ELSE", "price": 1}]})");
    run.StepSeconds(1);
    EXPECT_EQ(LogLines("InitializationFailureReason:NoProductsAvailable"), 1) << "none of the game's products";

    WritePriceList();
    run.StepSeconds(0.5);
    EXPECT_FALSE(run.manager->IsInitialized()) << "the next try is a second after the last";
    run.StepSeconds(0.6);
    ASSERT_TRUE(run.manager->IsInitialized());
    EXPECT_EQ(LogLines("OnInitialized: PASS"), 1);
    EXPECT_EQ(run.manager->GetPrice("MEDIUMGEMS"), "$0.99");
    EXPECT_EQ(run.manager->GetPrice("BIGGEMS"), "$4.99");
    EXPECT_EQ(run.manager->GetPrice("ULTIMATEGEMS"), std::nullopt) << "not on the price list";
    run.StepSeconds(3);
    EXPECT_EQ(LogLines("OnInitialized: PASS"), 1) << "no more tries";
}

TEST_F(PurchaseTest, APaidPurchaseIsOnRecordBeforeItsGoodsAndConsumedAfter) {
    WritePriceList();
    auto run = Ready();
    std::vector<std::string> order;
    int results = 0;
    run->manager->onGoodsGranted = [&] { order.push_back("saved"); };
    run->manager->Buy("MEDIUMGEMS", [&](bool success) {
        ++results;
        EXPECT_TRUE(success);
        // The goods are granted here: the payment must already be on disk, not yet consumed.
        EXPECT_EQ(Ledger(), (std::vector<std::pair<std::string, std::string>>{{"MEDIUMGEMS", "paid"}}));
        order.push_back("granted");
    });
    ASSERT_EQ(run->shownRequests.size(), 1u);
    const StoreDialogRequest& request = run->shownRequests[0];
    EXPECT_EQ(request.productId, "MEDIUMGEMS");
    EXPECT_EQ(request.title, "Handful of Gems");
    EXPECT_EQ(request.description, "80 gems");
    EXPECT_EQ(request.price, "$0.99");
    EXPECT_TRUE(run->manager->IsPurchasing());
    run->Step(30);
    EXPECT_EQ(results, 0) << "the player has not answered";

    run->Answer(true);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"granted", "saved"}));
    EXPECT_EQ(Ledger(), (std::vector<std::pair<std::string, std::string>>{{"MEDIUMGEMS", "consumed"}}));
    EXPECT_FALSE(run->manager->IsPurchasing());
    run->Step(30);
    EXPECT_EQ(results, 1);
}

TEST_F(PurchaseTest, EveryPurchaseThatIsNotPaidFailsExactlyOnceAndTakesNoMoney) {
    WritePriceList();
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& folder, PurchaseRun&)> arrange;
        const char* product;
        std::function<void(PurchaseRun&)> act;
        const char* logged;
    };
    const Case cases[] = {
        {"cancelled", nullptr, "BIGGEMS", [](PurchaseRun& r) { r.Answer(false); }, "UserCancelled"},
        {"not on the price list", nullptr, "ULTIMATEGEMS", nullptr, "either is not found or is not available"},
        {"unknown to the game", nullptr, "NO_SUCH_PACK", nullptr, "either is not found or is not available"},
        {"no dialog can be shown",
         [](const std::filesystem::path&, PurchaseRun& r) { r.store->SetDialog([](const auto&, auto) { return false; }); },
         "BIGGEMS", nullptr, "PurchasingUnavailable"},
        {"the payment cannot be recorded",
         [](const std::filesystem::path& f, PurchaseRun&) {
             std::filesystem::remove_all(f / "data");
             std::ofstream(f / "data") << "a file where the folder should be";
         },
         "BIGGEMS", [](PurchaseRun& r) { r.Answer(true); }, "PaymentDeclined"},
    };
    for (const Case& c : cases) {
        log.clear();
        auto run = Ready();
        if (c.arrange) c.arrange(folder, *run);
        int failures = 0, successes = 0;
        run->manager->Buy(c.product, [&](bool success) { ++(success ? successes : failures); });
        if (c.act) c.act(*run);
        run->Step(10);
        EXPECT_EQ(failures, 1) << c.what;
        EXPECT_EQ(successes, 0) << c.what;
        EXPECT_TRUE(Ledger().empty()) << c.what;
        EXPECT_EQ(LogLines(c.logged), 1) << c.what;
        EXPECT_FALSE(run->manager->IsPurchasing()) << c.what;
        std::filesystem::remove_all(folder / "data");
    }
}

TEST_F(PurchaseTest, BeforeTheStoreIsReadyOrWhileAPurchaseRunsABuyFailsAtOnce) {
    PurchaseRun early(folder);
    int failures = 0;
    early.manager->Buy("MEDIUMGEMS", [&](bool success) { failures += !success; });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(LogLines("BuyProductID FAIL. Not initialized."), 1);

    WritePriceList();
    early.StepSeconds(1.1);
    ASSERT_TRUE(early.manager->IsInitialized());
    int first = 0, second = 0;
    early.manager->Buy("MEDIUMGEMS", [&](bool success) { first += success ? 1 : 100; });
    early.manager->Buy("BIGGEMS", [&](bool success) { second += success ? 100 : 1; });
    EXPECT_EQ(second, 1) << "refused at once";
    EXPECT_EQ(early.shownRequests.size(), 1u);
    early.Answer(true);
    EXPECT_EQ(first, 1) << "the first purchase goes on unharmed";
}

TEST_F(PurchaseTest, APaymentWhoseGrantAKillInterruptedIsGrantedOnceAtTheNextStart) {
    WritePriceList();
    // The game is killed after the payment, before the goods were granted.
    EXPECT_EXIT(
        {
            auto run = Ready();
            run->manager->Buy("BIGGEMS", [](bool) { std::_Exit(0); });
            run->Answer(true);
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_EQ(Ledger(), (std::vector<std::pair<std::string, std::string>>{{"BIGGEMS", "paid"}}));

    std::vector<std::string> granted;
    int saved = 0;
    const auto grant = [&](const std::string& product) {
        granted.push_back(product);
        return true;
    };
    {
        PurchaseRun next(folder, grant);
        next.manager->onGoodsGranted = [&] { ++saved; };
        next.Step(30);
    }
    EXPECT_EQ(granted, std::vector<std::string>{"BIGGEMS"});
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Ledger(), (std::vector<std::pair<std::string, std::string>>{{"BIGGEMS", "consumed"}}));
    {
        auto after = Ready(grant);
        after->Step(30);
    }
    EXPECT_EQ(granted.size(), 1u) << "granted exactly once";
}

TEST_F(PurchaseTest, APaymentTheGameCannotGrantStaysOnRecordForALaterRun) {
    WritePriceList();
    EXPECT_EXIT(
        {
            auto run = Ready();
            run->manager->Buy("MEDIUMGEMS", [](bool) { std::_Exit(0); });
            run->Answer(true);
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    {
        auto unaware = Ready([](const std::string&) { return false; });
        unaware->Step(5);
    }
    EXPECT_EQ(Ledger(), (std::vector<std::pair<std::string, std::string>>{{"MEDIUMGEMS", "paid"}}));
    EXPECT_EQ(LogLines("ProcessPurchase: FAIL. Unrecognized product: 'MEDIUMGEMS'"), 1);
    int granted = 0;
    {
        auto aware = Ready([&](const std::string&) { return ++granted > 0; });
        aware->Step(5);
    }
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(Ledger(), (std::vector<std::pair<std::string, std::string>>{{"MEDIUMGEMS", "consumed"}}));
}

TEST_F(PurchaseTest, ADamagedLedgerIsKeptAsideAndTheStoreStillOpens) {
    WritePriceList();
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "data" / "purchases.json") << "{\"version\": 1, \"purch";
    auto run = Ready();
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "purchases.json.damaged"));
    EXPECT_EQ(LogLines("is damaged"), 1);
    bool paid = false;
    run->manager->Buy("MEDIUMGEMS", [&](bool success) { paid = success; });
    run->Answer(true);
    EXPECT_TRUE(paid);
    EXPECT_EQ(Ledger(), (std::vector<std::pair<std::string, std::string>>{{"MEDIUMGEMS", "consumed"}}));
}

}  // namespace
}  // namespace cargame::testing
