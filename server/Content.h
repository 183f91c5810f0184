#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "server/protocol/Protocol.h"

namespace cargame::server {

// What the operator publishes to every player, from a JSON file given with --content:
//   {"activities": [{"activityId": 1, "openTime": <ms since 1970>, "closeTime": <ms>, "img": "", "name": "",
//                    "info": "", "awardMax": 0}, ...],
//    "heartbeat": {"inTime": ["a notice shown once"], "world": []}}
// Every member is optional. Each server reads its own copy at start, so servers behind one load balancer
// should be given the same file.
struct ServerContent {
    std::vector<Activity> activities;
    std::vector<std::string> inTime;
    std::vector<std::string> world;

    // The activities open at `nowMs` (open time included, close time excluded).
    std::vector<Activity> OpenActivities(int64_t nowMs) const;
};

// Throws std::runtime_error naming the file and the member at fault.
ServerContent LoadContent(const std::filesystem::path& file);

}  // namespace cargame::server
