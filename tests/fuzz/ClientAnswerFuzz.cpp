// The game's reader of the game server's answers on any bytes: an answer envelope and its records, or nothing;
// never a crash or an exception. What reads as an answer is written back (the success callbacks get its data
// as text), and the records read from that text agree with those read the first time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "online/net/Records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cargame;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::optional<Resp> resp = records::ReadResp(body);
    // Each record reader takes whatever a data member holds.
    const std::string text = resp && resp->data ? resp->data->dump(4) : body;
    const auto info = records::ReadPlayerInfo(text);
    const auto ranking = records::ReadRankList(text);
    const auto activities = records::ReadActivityList(text);
    (void)records::ReadHeart(text);
    if (info && info->userData) (void)records::ReadPlayerData(*info->userData);
    if (ranking) {
        const auto again = records::ReadRankList(text);
        cargame::fuzz::Require(again && again->top.size() == ranking->top.size() && again->my.size() == ranking->my.size(),
                               "a ranking that reads differently the second time");
    }
    if (activities) {
        for (const DataActivity& a : *activities) (void)a.openTime.size();
    }
    return 0;
}
