#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/purchase/PurchaseLedger.h"
#include "platform/purchase/StoreProvider.h"

namespace cargame {

// What the store's dialog shows: the product, its price and Buy / Cancel.
struct StoreDialogRequest {
    std::string productId;
    std::string title;
    std::string description;
    std::string price;
};

// Opens the dialog and answers once, true when the player paid (Buy), false when they cancelled; false from
// the opener itself when no dialog can be shown.
using StoreDialogOpener = std::function<bool(const StoreDialogRequest&, std::function<void(bool paid)>)>;

struct DesktopStoreSettings {
    // The price list (content): {"currency": "USD", "products": [{"id": "MEDIUMGEMS", "price": 0.99}, ...]}.
    std::filesystem::path catalogue;
    // The purchase ledger in the player's data folder.
    std::filesystem::path ledger;
    // The locale prices are written for ("en_US").
    std::string locale = "en_US";
};

// The store of the desktop game: products and prices from the content's price list, payment through a modal
// dialog of the game's own interface, and the purchase ledger in the data folder. Initialisation answers in
// the next frame; it fails while the price list cannot be read or offers none of the products.
class DesktopStore : public StoreProvider {
public:
    explicit DesktopStore(DesktopStoreSettings settings);
    ~DesktopStore() override;

    void SetDialog(StoreDialogOpener opener) { dialog = std::move(opener); }

    void Initialize(const std::vector<ProductDefinition>& products, StoreListener& listener) override;
    const StoreProduct* FindProduct(const std::string& id) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const StorePurchase& purchase) override;
    void Update() override;

    const PurchaseLedger& ledger() const { return ledger_; }
    bool dialogOpen() const { return inDialog; }

private:
    void FinishInitialization();
    // Whether the price list could be read; `why` says what is wrong with it.
    bool ReadPrices(std::string& why);
    void OnDialogClosed(const std::string& productId, bool paid);
    void Report(const StorePurchase& purchase);

    DesktopStoreSettings settings;
    StoreDialogOpener dialog;
    PurchaseLedger ledger_;
    StoreListener* listener = nullptr;
    std::vector<ProductDefinition> requested;
    std::vector<StoreProduct> products;
    bool initializationDue = false;
    bool initialized = false;
    bool inDialog = false;
    // Answers of a dialog that outlives the store go nowhere.
    std::shared_ptr<DesktopStore*> self;
};

}  // namespace cargame
