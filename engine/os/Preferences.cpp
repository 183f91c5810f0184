/*
 * Keeps the settings as one JSON object in memory, read from the file once during construction and
 * written back only by Save. Getters and setters take the same mutex around that object, so
 * threads may share a store. Loading either replaces the empty object with a parsed one or moves
 * the file aside and leaves the object empty, so the rest of the code can count on values_ being
 * an object.
 */
#include "engine/os/Preferences.h"

#include <charconv>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/os/DataDir.h"
#include "engine/os/Files.h"

namespace engine {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)), values_(nlohmann::json::object()) {
    Load();
}

// Runs without the lock because only the constructor calls it, before another thread can hold the
// store.
void Preferences::Load() {
    std::error_code ec;
    // A missing file is the normal first start and logs nothing. An error from the check also
    // reads as missing here, since the error_code overload returns false instead of throwing.
    if (!std::filesystem::exists(file_, ec)) return;

    // Preferences are a few keys; a file this large is not theirs and is not read.
    constexpr std::uintmax_t kMaxBytes = 1 << 20;
    std::string error;
    const std::optional<std::string> text = ReadFile(file_, &error, kMaxBytes);
    if (!text) {
        KeepDamagedAside("it cannot be read: " + error);
        return;
    }
    // With exceptions off, a syntax error comes back as a discarded value, which the next check
    // catches.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        KeepDamagedAside("it is not valid JSON");
        return;
    }
    // Valid JSON such as [1, 2] or 5 must stop here: the setters index values_ by key, which
    // throws on an array or a number.
    if (!parsed.is_object()) {
        KeepDamagedAside("it does not hold a JSON object");
        return;
    }
    values_ = std::move(parsed);
}

void Preferences::KeepDamagedAside(const std::string& reason) {
    std::error_code ec;
    // Takes the first free number: with ".damaged-1" present the file becomes ".damaged-2". The
    // check comes before the rename because a POSIX rename would silently replace an earlier kept
    // file.
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = file_;
        aside += ".damaged-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file_, aside, ec);
        if (ec) break;
        Log::Warning("preferences file '" + file_.string() + "' was damaged (" + reason + "); kept as '" +
                     aside.string() + "', starting with empty preferences");
        return;
    }
    Log::Warning("preferences file '" + file_.string() + "' was damaged (" + reason +
                 ") and could not be moved aside; starting with empty preferences");
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Unsigned is tested first because is_number_integer is also true for unsigned values. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range check below; here it
    // gives the default, as does 3000000000.
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        return value <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value) : defaultValue;
    }
    // Reached by negative numbers from the file and by values SetInt stored as signed.
    if (it->is_number_integer()) {
        const auto value = it->get<int64_t>();
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
                   ? static_cast<int>(value)
                   : defaultValue;
    }
    // Numbers with a fraction part end up here too, so a stored 2.0 gives the default rather than
    // 2.
    return defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end() || !it->is_number()) return defaultValue;
    return it->get<float>();
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
}

void Preferences::SetInt(const std::string& key, int value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
}

void Preferences::SetFloat(const std::string& key, float value) {
    // Stored as the double nearest to the float's shortest decimal form, so the file reads "0.1" rather than
    // "0.10000000149011612" and still loads back to the same float.
    double stored = value;
    char digits[64];
    // For 0.1f this writes "0.1", which from_chars reads back as the double 0.1. If the conversion
    // failed, stored would keep the plainly widened value.
    if (const auto written = std::to_chars(digits, digits + sizeof digits, value); written.ec == std::errc{}) {
        std::from_chars(digits, written.ptr, stored);
    }
    std::lock_guard lock(mutex_);
    values_[key] = stored;
}

bool Preferences::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
}

bool Preferences::Save() {
    std::string text;
    {
        // The lock covers only the copy into text, so other threads are not held up while the file
        // is written.
        std::lock_guard lock(mutex_);
        // Invalid UTF-8 in a stored string is replaced rather than thrown on, so saving can never fail on it.
        text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    text += '\n';
    std::string error;
    if (!WriteFileAtomic(file_, text, &error)) {
        Log::Warning("cannot save preferences: " + error);
        return false;
    }
    return true;
}

// Compares paths on each call and builds a new store when the path differs. The old store is
// destroyed without a Save, so its unsaved changes go with it.
Preferences& Preferences::Default() {
    static std::mutex mutex;
    static std::unique_ptr<Preferences> instance;
    const std::filesystem::path file = DataDir::Get() / "preferences.json";
    std::lock_guard lock(mutex);
    if (!instance || instance->File() != file) instance = std::make_unique<Preferences>(file);
    return *instance;
}

}  // namespace engine
