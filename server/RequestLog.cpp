/*
 * Builds one text line per served request and writes finished lines to standard error.
 * FormatRequestLine escapes and shortens the parts that come from the request, while WriteLogLine
 * sends the text it is given unchanged, adding only the newline. A mutex in the writer is the one
 * piece of state that threads share here.
 */
#include "server/RequestLog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace cargame::server {
namespace {

// The limit counts input bytes, so an escaped text can take four times as many characters. The
// backslash is escaped too: a typed \x0a becomes \x5cx0a and cannot pass for a real newline.
void AppendPrintable(std::string& out, std::string_view text, size_t limit, bool spaces = false) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == limit) {
            out += "...";
            return;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c >= 0x21 || (spaces && c == 0x20)) && c <= 0x7e && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}

std::string UtcNow() {
    using namespace std::chrono;
    // Seconds and milliseconds come from the same reading, so the two parts of the timestamp
    // agree.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace

std::string FormatRequestLine(std::string_view method, std::string_view path, int status, int code, double milliseconds,
                              std::string_view note) {
    std::string line = UtcNow();
    line += ' ';
    AppendPrintable(line, method.empty() ? "-" : method, 16);
    line += ' ';
    AppendPrintable(line, path.empty() ? "-" : path, 200);
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, " %d code=%d %.2fms", status, code, milliseconds);
    line += numbers;
    if (!note.empty()) {
        line += ' ';
        AppendPrintable(line, note, 300, /*spaces=*/true);
    }
    return line;
}

void WriteLogLine(std::string_view line) {
    static std::mutex mutex;
    std::string whole(line);
    whole += '\n';
    std::lock_guard lock(mutex);
    size_t done = 0;
    // One write may take only part of the line, so the loop sends the rest under the same lock. On
    // failure the remainder is dropped.
    while (done < whole.size()) {
        const ssize_t n = ::write(STDERR_FILENO, whole.data() + done, whole.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace cargame::server
