// The game server's reader of request envelopes on any bytes: an envelope whose members have the types the game
// writes, or a refusal with the "bad request" code; never a crash or another exception. The members of `data` that
// the calls read are read the same way.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "server/protocol/Protocol.h"
#include "server/protocol/TextRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cargame::server;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    Envelope envelope;
    try {
        envelope = ParseEnvelope(body);
    } catch (const Refusal& refusal) {
        cargame::fuzz::Require(refusal.code == ResultCode::BadRequest, "a bad envelope refused with another code");
        cargame::fuzz::Require(!refusal.desc.empty(), "a refusal without a text for the player");
        return 0;
    }
    cargame::fuzz::Require(envelope.uid >= 0, "an envelope with a negative uid");
    cargame::fuzz::Require(envelope.data.is_object(), "an envelope whose data is not an object");
    for (const char* member : {"userId", "nickname", "face", "userData"}) {
        try {
            (void)RequireString(envelope.data, member);
        } catch (const Refusal& refusal) {
            cargame::fuzz::Require(refusal.code == ResultCode::BadRequest, "a bad member refused with another code");
        }
        try {
            (void)OptionalString(envelope.data, member);
        } catch (const Refusal& refusal) {
            cargame::fuzz::Require(refusal.code == ResultCode::BadRequest, "a bad member refused with another code");
        }
    }
    for (const char* member : {"rankType", "point"}) {
        try {
            (void)RequireInt32(envelope.data, member);
        } catch (const Refusal& refusal) {
            cargame::fuzz::Require(refusal.code == ResultCode::BadRequest, "a bad number refused with another code");
        }
    }
    return 0;
}
