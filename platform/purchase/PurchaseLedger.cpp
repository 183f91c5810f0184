/*
 * Holds payments as a list in memory and mirrors the whole list to a JSON file. Load fills the
 * list from disk, RecordPayment appends a Paid entry and MarkConsumed turns one into Consumed,
 * both saving through Write. When saving fails, the change in memory is undone, so the list does
 * not run ahead of the file. Load has to come before the first change, because Write replaces the
 * file with just the entries in memory.
 */
#include "platform/purchase/PurchaseLedger.h"

#include <nlohmann/json.hpp>

#include "engine/os/Files.h"

namespace cargame {

using nlohmann::json;

namespace {

// Written into each file and required by Parse. Raising it without teaching Parse the old number
// makes Load treat existing ledgers as damaged.
constexpr int kVersion = 1;

const char* StateName(PurchaseLedger::State state) {
    return state == PurchaseLedger::State::Paid ? "paid" : "consumed";
}

// The entries of a ledger text; false when it is not one this version can read.
bool Parse(const std::string& text, std::vector<PurchaseLedger::Entry>& out, std::string& why) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not JSON";
        return false;
    }
    if (!doc.contains("version") || doc["version"] != kVersion) {
        why = "unknown version";
        return false;
    }
    const auto purchases = doc.find("purchases");
    if (purchases == doc.end() || !purchases->is_array()) {
        why = "no list of purchases";
        return false;
    }
    for (const json& p : *purchases) {
        // A missing key yields a null value, which is not a string, so absent and wrongly typed
        // fields fail the same test.
        if (!p.is_object() || !p.value("transaction", json()).is_string() || !p.value("product", json()).is_string() ||
            !p.value("state", json()).is_string()) {
            why = "a purchase without transaction, product or state";
            return false;
        }
        PurchaseLedger::Entry e;
        e.transaction = p["transaction"];
        e.product = p["product"];
        const std::string state = p["state"];
        // One unknown state rejects the whole ledger, not just its entry, because skipping it
        // would lose a payment at the next Write.
        if (state != "paid" && state != "consumed") {
            why = "a purchase in an unknown state '" + state + "'";
            return false;
        }
        e.state = state == "paid" ? PurchaseLedger::State::Paid : PurchaseLedger::State::Consumed;
        // The time is optional; without it the entry is still valid and its time stays empty.
        if (p.contains("time") && p["time"].is_string()) e.time = p["time"];
        out.push_back(std::move(e));
    }
    return true;
}

}  // namespace

PurchaseLedger::PurchaseLedger(std::filesystem::path file) : file_(std::move(file)) {}

bool PurchaseLedger::Load(std::string* note) {
    entries_.clear();
    std::error_code ec;
    // exists returns false both for a missing file and for a failed check. Only the second sets
    // the error code, so a missing file counts as success.
    if (!std::filesystem::exists(file_, ec)) return !ec;
    const std::optional<std::string> text = engine::ReadFile(file_);
    std::string why = "unreadable";
    // Parse may fail after adding some entries, so it fills a separate list and entries_ receives
    // only a complete one.
    std::vector<Entry> read;
    if (text && Parse(*text, read, why)) {
        entries_ = std::move(read);
        return true;
    }
    std::filesystem::path aside = file_;
    // Appends to the full name, so "a.json" becomes "a.json.damaged". Moving the file away keeps
    // the next Write from replacing it.
    aside += ".damaged";
    std::filesystem::rename(file_, aside, ec);
    if (note) {
        *note = "the purchase record " + file_.string() + " is damaged (" + why + ")" +
                (ec ? "" : "; it was kept as " + aside.string());
    }
    return true;
}

// The result holds copies, so DesktopStore can mark entries consumed while it walks through them.
std::vector<StorePurchase> PurchaseLedger::Unconsumed() const {
    std::vector<StorePurchase> out;
    for (const Entry& e : entries_)
        if (e.state == State::Paid) out.push_back({e.product, e.transaction});
    return out;
}

bool PurchaseLedger::RecordPayment(const StorePurchase& purchase, const std::string& time, std::string* error) {
    entries_.push_back({purchase.transactionId, purchase.productId, State::Paid, time});
    if (Write(error)) return true;
    entries_.pop_back();
    return false;
}

bool PurchaseLedger::MarkConsumed(const std::string& transaction, std::string* error) {
    for (Entry& e : entries_) {
        if (e.transaction != transaction) continue;
        // Marking a consumed payment again succeeds without another write.
        if (e.state == State::Consumed) return true;
        e.state = State::Consumed;
        if (Write(error)) return true;
        // Back to Paid, so Unconsumed still returns the payment, in agreement with the file.
        e.state = State::Paid;
        return false;
    }
    if (error) *error = "no purchase " + transaction;
    return false;
}

bool PurchaseLedger::Write(std::string* error) const {
    json purchases = json::array();
    for (const Entry& e : entries_)
        purchases.push_back(
            {{"transaction", e.transaction}, {"product", e.product}, {"state", StateName(e.state)}, {"time", e.time}});
    const json doc = {{"version", kVersion}, {"purchases", purchases}};
    // Each change rewrites the complete list, and the atomic write means an interrupted save does
    // not leave half a ledger.
    return engine::WriteFileAtomic(file_, doc.dump(2) + "\n", error);
}

}  // namespace cargame
