#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/purchase/StoreProvider.h"

namespace cargame {

// The desktop store's record of payments, a small JSON file in the player's data folder. A payment is written
// (atomically) before the game is told of it and marked consumed once its goods are the player's, so a payment
// whose grant a crash interrupted is still there, unconsumed, at the next start.
class PurchaseLedger {
public:
    enum class State { Paid, Consumed };
    struct Entry {
        std::string transaction;
        std::string product;
        State state = State::Paid;
        std::string time;  // when it was paid, local time
    };

    explicit PurchaseLedger(std::filesystem::path file);

    // Reads the file. A missing file is an empty ledger. A damaged one is set aside beside it (kept for the
    // player's support) and the ledger starts empty; `note` then says so. False only when the folder cannot
    // be read at all.
    bool Load(std::string* note = nullptr);
    const std::vector<Entry>& entries() const { return entries_; }
    // Paid and not yet consumed, in the order they were paid.
    std::vector<StorePurchase> Unconsumed() const;
    // Writes a new payment; on failure nothing is recorded (and no money may be taken).
    bool RecordPayment(const StorePurchase& purchase, const std::string& time, std::string* error = nullptr);
    // False when the transaction is unknown or the file cannot be written (it stays unconsumed then).
    bool MarkConsumed(const std::string& transaction, std::string* error = nullptr);

    const std::filesystem::path& file() const { return file_; }

private:
    bool Write(std::string* error) const;

    std::filesystem::path file_;
    std::vector<Entry> entries_;
};

}  // namespace cargame
