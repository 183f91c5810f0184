#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "platform/purchase/StoreProvider.h"

namespace cargame {

// The game's side of the store: it registers the real-money products at start (retrying every second until
// the store answers), gives the shop the localised prices, runs one purchase at a time and reports its outcome
// exactly once. Lives on a persistent object of the first scene.
//
// A paid purchase that no purchase of this run is waiting for (one whose grant a crash or a kill interrupted)
// is granted through onRestoredPurchase, not acknowledged and dropped; one the game cannot grant stays with the
// store for a later run.
class PurchaseManager : public engine::Behaviour, public StoreListener {
public:
    static PurchaseManager* Instance;

    // The store to use and the products to register; set by the program before the first frame.
    void SetProvider(std::unique_ptr<StoreProvider> provider);
    void SetCatalogue(std::vector<ProductDefinition> products) { catalogue = std::move(products); }
    // Grants the goods of a paid purchase that nothing of this run waits for; false when it knows no such goods.
    std::function<bool(const std::string& productId)> onRestoredPurchase;
    // Makes granted goods lasting (the player's records written) before the store consumes the purchase.
    std::function<void()> onGoodsGranted;

    void InitializePurchasing();
    bool IsInitialized() const { return m_StoreController != nullptr; }
    // The store's price text, or nothing before initialisation or for a product the store does not know.
    std::optional<std::string> GetPrice(const std::string& productId) const;
    // Starts a purchase; `callback` runs once, with true only after the store reported this product paid and
    // its goods were granted by the callback itself. A purchase already running refuses the new one at once.
    void Buy(const std::string& productId, std::function<void(bool success)> callback);
    bool IsPurchasing() const { return static_cast<bool>(onResult); }

    void OnInitialized() override;
    void OnInitializeFailed(InitializationFailureReason reason, const std::string& detail) override;
    PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) override;
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override;

    void BuyResult(bool success);
    static void Log(const std::string& message);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The initialised store; null before.
    StoreProvider* m_StoreController = nullptr;
    std::string currentProductID;
    std::function<void(bool)> onResult;

private:
    engine::Coroutine RetryInitialization();

    std::unique_ptr<StoreProvider> provider;
    std::vector<ProductDefinition> catalogue;
    bool initializing = false;
    engine::CoroutineHandle retry;
};

}  // namespace cargame
