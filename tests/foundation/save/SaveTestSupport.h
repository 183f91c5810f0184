/*
 * Gives the save tests a fixture that points the process-wide data folder, clock and log at state
 * of its own and puts them back afterwards, and a table with one case per save record. A test
 * plants or reads raw files by name in the fixture's folder, around the records' own load and save
 * code, so it sees what really reached the disk. Table-driven tests walk the cases; for each, a
 * record is made, given its defaults by Init, optionally filled, and serialized. Filling relies on
 * Init having run first, and time-dependent bytes repeat only while the clock is frozen.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/os/DataDir.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/SaveTestSettings.h"

namespace cargame::testing {

// Bytes from hex pairs: "01 00 00 00" (spaces are ignored). Expected layouts are written out by hand with
// this, so a test never checks the writer against itself.
inline std::string Hex(std::string_view pairs) {
    std::string bytes;
    // Holds the first digit of a pair, or -1 between pairs. For "F4" it becomes 15, then the 4
    // completes the byte 15 * 16 + 4 = 244. A lone digit at the end adds no byte.
    int high = -1;
    for (const char c : pairs) {
        if (c == ' ' || c == '\n') continue;
        // Either letter case works. Input must hold only hex digits, spaces and newlines, since
        // any other character falls through to the uppercase branch.
        const int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

// Each test gets its own empty data folder, a frozen clock and a capture of the log.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates tests within one process, the process id separates test programs
        // running side by side, and the ticks separate runs that get the same process id.
        static std::atomic<int> counter{0};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        folder = std::filesystem::temp_directory_path() / ("cargame-save-test-" + std::to_string(::getpid()) + "-" +
                                                           std::to_string(ticks) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        engine::DataDir::SetOverride(folder);
        // With the clock fixed at 2024-03-15 10:30:00, stored days and names such as
        // "SaveJournal.damaged-20240315-103000" can be expected literally.
        engine::Clock::Set(TestNow());
        // The sink captures this fixture, so it must be taken out before the fixture is destroyed;
        // TearDown does that first.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }

    void TearDown() override {
        engine::Log::SetSink(nullptr);
        engine::Clock::UseSystem();
        engine::DataDir::SetOverride({});
        // The error_code overload keeps a folder that cannot be removed from throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path PathOf(const std::string& name) const { return folder / name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }

    // A missing file reads as an empty string, just like an empty one; use Exists to tell them
    // apart.
    std::string ReadBytes(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Writes straight into the named file, replacing its content, without the temporary and rename
    // of a real save.
    void WriteBytes(const std::string& name, std::string_view bytes) const {
        std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Names of everything in the data folder.
    std::set<std::string> FolderEntries() const {
        std::set<std::string> names;
        // Lists direct entries only, subfolders included, and throws if the folder itself is gone.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The text must lie within a single captured line; a test can clear logLines to look only at
    // what follows.
    bool LogContains(std::string_view text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::filesystem::path folder;
    std::vector<std::string> logLines;
};

// One entry per record: how to make a fresh one and how to give it values no new player has.
struct RecordCase {
    std::string fileName;
    // Returns the record before Init, so the caller must run Init itself.
    std::function<std::unique_ptr<StoreData>()> make;
    // Must be given the type that make returns: the casts are to references, so another record
    // throws std::bad_cast.
    std::function<void(StoreData&)> fill;
};

// Built once, on the first call, and kept until the program ends, so references to the cases stay
// valid. The order matches StoreDataList().
inline const std::vector<RecordCase>& RecordCases() {
    static const std::vector<RecordCase> cases = {
        {"CurrencyData", [] { return std::make_unique<StoreCurrencyData>(TestSettings()); },
         [](StoreData& r) {
             auto& d = dynamic_cast<StoreCurrencyData&>(r);
             d.SetCurrencyValue(CurrencyID::COIN, 123456);
             d.SetCurrencyValue(CurrencyID::GEM, -7);
             d.AddCurrency(CurrencyID::POWER, 15);
             d.AddCurrency(CurrencyID::CUP, 310);
         }},
        {"TimeData", [] { return std::make_unique<StoreTimeData>(); },
         [](StoreData& r) {
             auto& d = dynamic_cast<StoreTimeData&>(r);
             // Takes the day from the frozen clock, which makes it 19797 under TestNow().
             d.UpdateLastDay();
             d.SetPowerUpdateTime(TimerDataType::Power, "2024-03-14 08:00:05");
             d.SetPowerUpdateTime(TimerDataType::PKPoint, "");
         }},
        {"ChestData", [] { return std::make_unique<StoreChestData>(TestSettings()); },
         [](StoreData& r) {
             auto& d = dynamic_cast<StoreChestData&>(r);
             d.AddGeneral(ChestID::SILVER);
             d.AddGeneral(ChestID::GOLD);
             d.SetGeneralOpening(1);
             // One second before midnight on the day before TestNow().
             d.SetCountdown(ChestID::FREE, engine::DateTime::FromCivil(2024, 3, 14, 23, 59, 59));
             for (int i = 0; i < 4; ++i) d.AddDailyCount();
             d.OpenRacer();
         }},
        {"CarData", [] { return std::make_unique<StoreCarData>(TestSettings()); },
         [](StoreData& r) {
             auto& d = dynamic_cast<StoreCarData&>(r);
             d.AddFragment(CarID::QIJI, 30);
             d.AddLevel(CarID::QIJI);
             d.AddLevel(CarID::QIJI);
             d.SetUsedCarID(CarID::QIJI);
             d.AddCar(CarID::YALUJI);
             d.AddLevel(CarID::DIBIAOZUIQIANG);
         }},
        {"RankData", [] { return std::make_unique<StoreRankData>(); },
         [](StoreData& r) {
             auto& d = dynamic_cast<StoreRankData&>(r);
             d.Got(RankID::BRONZEii);
             d.Got(RankID::SILVERi);
         }},
        {"StoreGuideData", [] { return std::make_unique<StoreGuideData>(); },
         [](StoreData& r) {
             auto& d = dynamic_cast<StoreGuideData&>(r);
             d.ControlFinish();
             d.FirstQuickOpenChest();
         }},
        {"StoreMissionData", [] { return std::make_unique<StoreMissionData>(TestSettings()); },
         [](StoreData& r) {
             auto& d = dynamic_cast<StoreMissionData&>(r);
             // Under TestSettings ids below 100 are daily, so 3 and 7 are daily missions and 101
             // is not.
             d.SetMissionGot(3, true);
             d.SetMissionGot(101, true);
             d.SetMissionGot(7, false);
         }},
        {"StoreStatisticsData", [] { return std::make_unique<StoreStatisticsData>(); },
         [](StoreData& r) {
             auto& d = dynamic_cast<StoreStatisticsData&>(r);
             d.SetStatisticsValue(StatisticsID::TotalFinishCount, 42);
             d.SetStatisticsValue(StatisticsID::DailyCupCount, 9);
             d.SetStatisticsValue(StatisticsID::DailyRacingCount, 3);
         }},
        {"StoreSignData", [] { return std::make_unique<StoreSignData>(); },
         [](StoreData& r) {
             auto& d = dynamic_cast<StoreSignData&>(r);
             d.SetSigned();
             // The roll-over clears the signed flag but keeps the count, so the second SetSigned
             // falls on a fresh day.
             d.ResetNewDay();
             d.SetSigned();
         }},
    };
    return cases;
}

// The serialized form of a new player's record of that case.
inline std::string DefaultBytes(const RecordCase& c) {
    auto record = c.make();
    record->Init();
    return record->Serialize();
}

// Differs from DefaultBytes only by the fill, so comparing the two shows whether the case really
// moves the record away from its defaults.
inline std::string FilledBytes(const RecordCase& c) {
    auto record = c.make();
    record->Init();
    c.fill(*record);
    return record->Serialize();
}

}  // namespace cargame::testing
