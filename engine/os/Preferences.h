#pragma once

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A small key-value store of strings, integers and floats, kept as one JSON object in a file. Changes stay in
// memory until Save, which replaces the file atomically. A file that cannot be read as such an object is
// moved aside as "<name>.damaged-<n>" (never deleted, so nothing the player had is lost for good), a warning
// is logged, and the store starts empty.
class Preferences {
public:
    explicit Preferences(std::filesystem::path file);

    // A getter returns the default when the key is missing or holds another type; integers are accepted
    // where a float is asked for.
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;

    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);

    // False (and a logged warning) if the file could not be written; the values stay in memory.
    bool Save();

    const std::filesystem::path& File() const { return file_; }

    // The game's store: "preferences.json" in DataDir::Get(). It is rebuilt, from the file, when the data
    // folder changes, so a reference must not be kept across DataDir::SetOverride.
    static Preferences& Default();

private:
    void Load();
    void KeepDamagedAside(const std::string& reason);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    nlohmann::json values_;
};

}  // namespace engine
