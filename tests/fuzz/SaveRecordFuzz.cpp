// The save record readers and the save journal's reader, on any bytes. Every reader either reads the bytes or
// raises an error (damage); what it read, written again, reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "foundation/save/SaveJournal.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/SaveTestSettings.h"

namespace {

using namespace cargame;

StoreSettings Settings() { return testing::TestSettings(); }

void RoundTrip(SaveStore& fresh, size_t index, std::string_view bytes) {
    StoreData& record = *fresh.StoreDataList()[index];
    record.Init();
    try {
        record.LoadBytes(bytes);
    } catch (const std::exception&) {
        return;  // damage: the game keeps the file aside
    }
    const std::string written = record.Serialize();
    SaveStore again(Settings());
    StoreData& reread = *again.StoreDataList()[index];
    reread.Init();
    try {
        reread.LoadBytes(written);
    } catch (const std::exception&) {
        fuzz::Require(false, "a record cannot read what it wrote");
    }
    fuzz::Require(reread.Serialize() == written, "a record reads back other values than it wrote");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetStderr(false);
        engine::Clock::Set(testing::TestNow());
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SaveStore store(Settings());
    std::set<std::string> names;
    for (size_t i = 0; i < SaveStore::RECORD_COUNT; ++i) {
        RoundTrip(store, i, bytes);
        names.insert(store.StoreDataList()[i]->FileName());
    }
    if (const auto entries = SaveJournal::Parse(bytes, names))
        fuzz::Require(SaveJournal::Format(*entries) == bytes, "a journal is read other than it is written");
    return 0;
}
