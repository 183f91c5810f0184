#pragma once

#include <string>
#include <string_view>

namespace cargame::server {

// One line for a served request: UTC time, method, path, HTTP status, result code, time taken.
//   2026-05-01T10:00:00.123Z POST /rank/uploadRank 200 code=0 0.41ms
// Only the path of the request line is written (never a header or the body, where the session token
// travels); bytes outside printable ASCII become \xNN, so no request can forge or split lines.
std::string FormatRequestLine(std::string_view method, std::string_view path, int status, int code, double milliseconds,
                              std::string_view note);

// Writes one line to standard error, whole, whichever thread calls.
void WriteLogLine(std::string_view line);

}  // namespace cargame::server
