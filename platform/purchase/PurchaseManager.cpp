/*
 * Connects the game to a StoreProvider and acts as its listener. Start asks for initialisation and
 * Update drives the provider, which answers through OnInitialized or OnInitializeFailed; a failure
 * starts a timed retry. Buy keeps its callback in onResult, and a callback being held there is
 * what marks a purchase as running until BuyResult takes it out. The provider must be set before
 * Start, because InitializePurchasing gives up without one and arms no retry.
 */
#include "platform/purchase/PurchaseManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PurchaseManager);

PurchaseManager* PurchaseManager::Instance = nullptr;

namespace {

constexpr double kRetrySeconds = 1.0;

}  // namespace

void PurchaseManager::Log(const std::string& message) { engine::Log::Info("-----PurchaseManager----- " + message); }

void PurchaseManager::Awake() {
    if (Instance && Instance != this) {
        engine::Log::Error("a second PurchaseManager on '" + gameObject()->name() + "' is ignored");
        return;
    }
    Instance = this;
    gameObject()->DontDestroyOnLoad();
}

void PurchaseManager::OnDestroy() {
    // A second instance that Awake ignored leaves the pointer to the first one alone when it is
    // destroyed.
    if (Instance == this) Instance = nullptr;
}

void PurchaseManager::SetProvider(std::unique_ptr<StoreProvider> store) {
    // This raw pointer refers to the provider owned here, so it is cleared before the assignment
    // below destroys the old store. IsInitialized is false from here until the new store reports
    // success.
    m_StoreController = nullptr;
    initializing = false;
    provider = std::move(store);
}

void PurchaseManager::Start() {
    if (!IsInitialized()) InitializePurchasing();
}

void PurchaseManager::Update() {
    if (provider) provider->Update();
}

void PurchaseManager::InitializePurchasing() {
    if (IsInitialized() || initializing) return;
    if (!provider) {
        Log("no store is installed: real-money articles cannot be bought");
        return;
    }
    // Set before the call, since a provider may answer from inside Initialize and the answer
    // clears the flag. Setting it afterwards would leave it on and block later attempts.
    initializing = true;
    provider->Initialize(catalogue, *this);
}

void PurchaseManager::OnInitialized() {
    initializing = false;
    m_StoreController = provider.get();
    // Cancels a waiting attempt that is no longer needed.
    if (retry) StopCoroutine(retry);
    retry = {};
    Log("OnInitialized: PASS");
}

void PurchaseManager::OnInitializeFailed(InitializationFailureReason reason, const std::string& detail) {
    initializing = false;
    Log("OnInitializeFailed InitializationFailureReason:" + std::string(engine::EnumToName(reason)) +
        (detail.empty() ? "" : " (" + detail + ")"));
    // Replacing the waiting attempt keeps at most one retry pending, however often failures are
    // reported.
    if (retry) StopCoroutine(retry);
    retry = StartCoroutine(RetryInitialization());
}

engine::Coroutine PurchaseManager::RetryInitialization() {
    co_await engine::WaitForSecondsRealtime{kRetrySeconds};
    // The handle is dropped first because InitializePurchasing may lead straight to
    // OnInitializeFailed. That would otherwise stop this coroutine while it is still running.
    retry = {};
    InitializePurchasing();
}

std::optional<std::string> PurchaseManager::GetPrice(const std::string& productId) const {
    if (!IsInitialized()) return std::nullopt;
    const StoreProduct* product = m_StoreController->FindProduct(productId);
    if (!product || !product->availableToPurchase) return std::nullopt;
    return product->price;
}

void PurchaseManager::Buy(const std::string& productId, std::function<void(bool)> callback) {
    // An empty callback becomes one that does nothing, because an empty onResult means that no
    // purchase is running.
    if (!callback) callback = [](bool) {};
    if (onResult) {
        // The refusal goes to the new caller's callback directly. BuyResult would end the running
        // purchase instead.
        Log("BuyProductID: FAIL. The purchase of '" + currentProductID + "' is still under way");
        callback(false);
        return;
    }
    currentProductID = productId;
    // Stored before the checks, because BuyResult delivers their failures through it.
    onResult = std::move(callback);
    if (!IsInitialized()) {
        Log("BuyProductID FAIL. Not initialized.");
        BuyResult(false);
        return;
    }
    const StoreProduct* product = m_StoreController->FindProduct(productId);
    if (!product || !product->availableToPurchase) {
        Log("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        BuyResult(false);
        return;
    }
    Log("Purchasing product asychronously: ' id: " + product->id + "' ' title: " + product->title + "' ' desc: " +
        product->description + "' ' price: " + product->price + "'");
    m_StoreController->InitiatePurchase(productId);
}

PurchaseProcessingResult PurchaseManager::ProcessPurchase(const StorePurchase& purchase) {
    // Both conditions matter: a leftover payment for another product can arrive during a purchase,
    // and it must take the restore path without ending that purchase.
    if (onResult && purchase.productId == currentProductID) {
        Log("ProcessPurchase: SUCCESS. Product: '" + purchase.productId + "'");
        // The order counts: the callback grants the goods, onGoodsGranted makes them lasting, and
        // only then does Complete let the store consume the payment. A crash before that leaves
        // the payment recorded as unconsumed.
        BuyResult(true);
        if (onGoodsGranted) onGoodsGranted();
        return PurchaseProcessingResult::Complete;
    }
    // Paid, and nothing of this run waits for it: an earlier run was stopped between the payment and the grant.
    if (onRestoredPurchase && onRestoredPurchase(purchase.productId)) {
        Log("ProcessPurchase: granted a purchase of an earlier run: '" + purchase.productId + "' (" +
            purchase.transactionId + ")");
        if (onGoodsGranted) onGoodsGranted();
        return PurchaseProcessingResult::Complete;
    }
    Log("ProcessPurchase: FAIL. Unrecognized product: '" + purchase.productId + "'; the store keeps it");
    // Pending keeps the payment in the store's record, so a later run that knows the product can
    // still grant it.
    return PurchaseProcessingResult::Pending;
}

void PurchaseManager::OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) {
    Log("OnPurchaseFailed: FAIL. Product: '" + product.id +
        "', PurchaseFailureReason: " + std::string(engine::EnumToName(reason)));
    BuyResult(false);
}

void PurchaseManager::BuyResult(bool success) {
    auto callback = std::move(onResult);
    // Emptied before the callback runs, so the callback can start a new Buy and a repeated
    // BuyResult does nothing. The explicit null is needed because a moved-from std::function is
    // not guaranteed to be empty.
    onResult = nullptr;
    currentProductID.clear();
    if (callback) callback(success);
}

}  // namespace cargame
