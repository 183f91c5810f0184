#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

namespace cargame {

// One consumable product as the game registers it with a store: the shop row's product id with the texts the
// store shows for it.
struct ProductDefinition {
    std::string id;
    std::string title;
    std::string description;
};

// A product as the store knows it after initialisation.
struct StoreProduct {
    std::string id;
    std::string title;
    std::string description;
    // The localised price, formatted for the player ("$4.99", "4,99 €").
    std::string price;
    bool availableToPurchase = false;
};

// A paid purchase the store reports: the product and the store's own id of the payment.
struct StorePurchase {
    std::string productId;
    std::string transactionId;
};

#define CARGAME_INITIALIZATION_FAILURE_REASONS(X) \
    X(PurchasingUnavailable)                      \
    X(NoProductsAvailable)                        \
    X(AppNotKnown)
enum class InitializationFailureReason { CARGAME_INITIALIZATION_FAILURE_REASONS(ENGINE_ENUMERATOR) };

#define CARGAME_PURCHASE_FAILURE_REASONS(X) \
    X(PurchasingUnavailable)                \
    X(ExistingPurchasePending)              \
    X(ProductUnavailable)                   \
    X(UserCancelled)                        \
    X(PaymentDeclined)                      \
    X(Unknown)
enum class PurchaseFailureReason { CARGAME_PURCHASE_FAILURE_REASONS(ENGINE_ENUMERATOR) };

// The game's answer to a reported purchase: Complete once the goods are the player's (the store then consumes
// the purchase), Pending when they could not be granted (the store keeps it and reports it again later).
enum class PurchaseProcessingResult { Complete, Pending };

// What a store reports back; every call comes on the main thread, in a frame after the request.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& detail) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

// A store of consumable products. Initialisation is asynchronous and may fail; once it succeeded the store
// reports every paid purchase that the game has not completed yet, and then each new one.
class StoreProvider {
public:
    virtual ~StoreProvider() = default;
    virtual void Initialize(const std::vector<ProductDefinition>& products, StoreListener& listener) = 0;
    // The product of that id, or null when the store does not know it (or is not initialised).
    virtual const StoreProduct* FindProduct(const std::string& id) const = 0;
    // Starts the purchase of a product the store offers; the outcome comes through the listener.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Completes a purchase that the listener answered Pending.
    virtual void ConfirmPendingPurchase(const StorePurchase& purchase) = 0;
    // Once per frame: where a store finishes its asynchronous work.
    virtual void Update() {}
};

}  // namespace cargame

ENGINE_ENUM_NAMES_OF(cargame::InitializationFailureReason, CARGAME_INITIALIZATION_FAILURE_REASONS);
ENGINE_ENUM_NAMES_OF(cargame::PurchaseFailureReason, CARGAME_PURCHASE_FAILURE_REASONS);
