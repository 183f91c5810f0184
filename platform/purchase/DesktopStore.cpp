/*
 * Answers a listener about products and payments, using a price list, a dialog and a ledger on
 * disk. Initialize only notes the request; the next Update reads the prices and the ledger,
 * reports the result and then hands over purchases that were paid but not consumed. A purchase
 * goes from InitiatePurchase through the dialog to OnDialogClosed, which records the payment
 * before Report offers it to the listener. The inDialog flag admits one dialog at a time, and
 * FindProduct finds nothing until initialisation has succeeded.
 */
#include "platform/purchase/DesktopStore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/os/Files.h"
#include "platform/purchase/PriceFormat.h"

namespace cargame {

using nlohmann::json;

namespace {

// A payment id no other payment of this player shares.
std::string NewTransactionId() {
    // Four 32-bit draws make 128 random bits, written as 32 hex digits. With the prefix and the
    // terminator that is 35 characters, which fits the 40 of the buffer.
    std::random_device device;
    const std::uint64_t high = (static_cast<std::uint64_t>(device()) << 32) | device();
    const std::uint64_t low = (static_cast<std::uint64_t>(device()) << 32) | device();
    char text[40];
    std::snprintf(text, sizeof text, "D-%016llx%016llx", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    return text;
}

}  // namespace

DesktopStore::DesktopStore(DesktopStoreSettings settings_)
    : settings(std::move(settings_)), ledger_(settings.ledger), self(std::make_shared<DesktopStore*>(this)) {}

// Dialog callbacks hold only a weak pointer to this cell. One that has already locked it sees null
// here, and later ones fail to lock it, so neither reaches the destroyed store.
DesktopStore::~DesktopStore() { *self = nullptr; }

void DesktopStore::Initialize(const std::vector<ProductDefinition>& definitions, StoreListener& l) {
    listener = &l;
    requested = definitions;
    // The work waits for Update, so the listener is not called back while it is still inside its
    // own call to Initialize.
    initializationDue = true;
}

void DesktopStore::Update() {
    if (!initializationDue) return;
    // Cleared before the work: a listener that calls Initialize again from its failure callback
    // sets the flag anew, and clearing it afterwards would lose that request.
    initializationDue = false;
    FinishInitialization();
}

bool DesktopStore::ReadPrices(std::string& why) {
    const std::optional<std::string> text = engine::ReadFile(settings.catalogue);
    if (!text) {
        why = "cannot read " + settings.catalogue.string();
        return false;
    }
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // catches.
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("currency") || !doc["currency"].is_string() ||
        !doc.contains("products") || !doc["products"].is_array()) {
        why = settings.catalogue.string() + " is not a price list";
        return false;
    }
    const std::string currency = doc["currency"];
    std::map<std::string, double> prices;
    for (const json& p : doc["products"]) {
        if (!p.is_object() || !p.contains("id") || !p["id"].is_string() || !p.contains("price") ||
            !p["price"].is_number() || p["price"].get<double>() < 0) {
            why = settings.catalogue.string() + ": a product without an id or a price";
            return false;
        }
        // When an id is listed twice, the later price wins. A price of 0 is accepted, while one
        // negative price rejects the whole list.
        prices[p["id"].get<std::string>()] = p["price"].get<double>();
    }
    // Reached only after the whole list has passed its checks, so a failed read leaves the earlier
    // products as they were.
    products.clear();
    for (const ProductDefinition& d : requested) {
        // A requested product missing from the price list is still kept, with an empty price and
        // not available. FindProduct can then return it, and a refused purchase can report its
        // title as well as its id.
        StoreProduct product{d.id, d.title, d.description, {}, false};
        if (const auto it = prices.find(d.id); it != prices.end()) {
            product.price = PriceFormat::Format(it->second, currency, settings.locale);
            product.availableToPurchase = true;
        }
        products.push_back(std::move(product));
    }
    return true;
}

void DesktopStore::FinishInitialization() {
    if (!listener) return;
    std::string why;
    if (!ReadPrices(why)) {
        listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, why);
        return;
    }
    bool any = false;
    for (const StoreProduct& p : products) any = any || p.availableToPurchase;
    if (!any) {
        listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable,
                                     "the price list has none of the game's products");
        return;
    }
    std::string note;
    if (!ledger_.Load(&note)) {
        listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable,
                                     "cannot read the purchase record " + settings.ledger.string());
        return;
    }
    if (!note.empty()) engine::Log::Error(note);
    // Must be set before the listener is told, because FindProduct returns null until then and the
    // listener may look up products at once.
    initialized = true;
    listener->OnInitialized();
    // Paid before, never completed: the game gets them again, as a phone's store hands them back at start.
    for (const StorePurchase& purchase : ledger_.Unconsumed()) Report(purchase);
}

const StoreProduct* DesktopStore::FindProduct(const std::string& id) const {
    if (!initialized) return nullptr;
    for (const StoreProduct& p : products)
        if (p.id == id) return &p;
    return nullptr;
}

void DesktopStore::InitiatePurchase(const std::string& productId) {
    const StoreProduct* product = FindProduct(productId);
    if (!listener) return;
    if (!product || !product->availableToPurchase) {
        listener->OnPurchaseFailed(product ? *product : StoreProduct{productId}, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    if (inDialog) {
        listener->OnPurchaseFailed(*product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    const StoreDialogRequest request{product->id, product->title, product->description, product->price};
    // Set before the opener runs, since the opener may answer during the call and OnDialogClosed
    // ignores answers while the flag is off.
    inDialog = true;
    std::weak_ptr<DesktopStore*> alive = self;
    const bool opened = dialog && dialog(request, [alive, productId](bool paid) {
        if (const auto store = alive.lock(); store && *store) (*store)->OnDialogClosed(productId, paid);
    });
    // If the callback already answered, the flag is off and the outcome has been reported, so a
    // false from the opener adds no second failure.
    if (!opened && inDialog) {
        inDialog = false;
        listener->OnPurchaseFailed(*product, PurchaseFailureReason::PurchasingUnavailable);
    }
}

void DesktopStore::OnDialogClosed(const std::string& productId, bool paid) {
    // Answers that come while no dialog is open are dropped, so a dialog that answers twice in a
    // row does not record a second payment.
    if (!inDialog) return;
    // Released before the listener hears the outcome, so it can start another purchase from its
    // callback.
    inDialog = false;
    const StoreProduct* product = FindProduct(productId);
    if (!listener || !product) return;
    if (!paid) {
        listener->OnPurchaseFailed(*product, PurchaseFailureReason::UserCancelled);
        return;
    }
    const StorePurchase purchase{productId, NewTransactionId()};
    std::string error;
    // The payment is on record before anything is granted; without a record no money is taken.
    if (!ledger_.RecordPayment(purchase, engine::Clock::Now().ToString(), &error)) {
        engine::Log::Error("the store cannot record the payment: " + error);
        listener->OnPurchaseFailed(*product, PurchaseFailureReason::PaymentDeclined);
        return;
    }
    Report(purchase);
}

void DesktopStore::Report(const StorePurchase& purchase) {
    // On Pending the ledger entry stays Paid, and the purchase is offered again after the next
    // successful initialisation that loads the ledger.
    if (listener->ProcessPurchase(purchase) == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(purchase);
}

void DesktopStore::ConfirmPendingPurchase(const StorePurchase& purchase) {
    std::string error;
    if (!ledger_.MarkConsumed(purchase.transactionId, &error))
        engine::Log::Error("the store cannot mark the purchase " + purchase.transactionId + " consumed: " + error);
}

}  // namespace cargame
