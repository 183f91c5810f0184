// Entries in the data folder that are not record files, or are far too large for one: each is damage, found
// without waiting and without reading it.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "foundation/save/Archive.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/SaveTestSupport.h"

namespace cargame {
namespace {

using testing::DefaultBytes;
using testing::FilledBytes;
using testing::RecordCases;
using testing::TestSettings;

class StoreHostileFileTest : public testing::SaveFolderTest {
protected:
    void StoreAllFilled() {
        for (const auto& c : RecordCases()) WriteBytes(c.fileName, FilledBytes(c));
    }

    // Runs the start of the store on another thread; a start that blocks fails the test instead of hanging
    // it, and `unblock` then frees the thread (a FIFO gets a writer).
    std::unique_ptr<SaveStore> StartWithin(std::chrono::seconds limit, const std::function<void()>& unblock) {
        auto store = std::make_unique<SaveStore>(TestSettings());
        auto started = std::async(std::launch::async, [&store] {
            store->InitAll();
            store->LoadAll();
        });
        if (started.wait_for(limit) != std::future_status::ready) {
            ADD_FAILURE() << "the start waited on an entry of the data folder";
            unblock();
        }
        started.get();
        return store;
    }
};

struct HostileCase {
    std::string name;
    // Puts the entry at `path`; returns how to free a reader blocked on it.
    std::function<std::function<void()>(const std::filesystem::path& path)> make;
    std::string problem;  // part of the reason in the log
};

int BindSocket(const std::filesystem::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return fd;
}

const std::vector<HostileCase>& HostileCases() {
    static const std::vector<HostileCase> cases = {
        {"FIFO",
         [](const std::filesystem::path& path) -> std::function<void()> {
             ::mkfifo(path.c_str(), 0644);
             return [path] {
                 const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                 if (fd >= 0) ::close(fd);
             };
         },
         "a FIFO"},
        {"socket",
         [](const std::filesystem::path& path) -> std::function<void()> {
             const int fd = BindSocket(path);
             return [fd] { ::close(fd); };
         },
         "cannot be read"},
        {"symbolic link to a device",
         [](const std::filesystem::path& path) -> std::function<void()> {
             std::filesystem::create_symlink("/dev/zero", path);
             return [] {};
         },
         "a device"},
        {"sparse file of 5 GiB",
         [](const std::filesystem::path& path) -> std::function<void()> {
             const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             EXPECT_EQ(::ftruncate(fd, off_t{5} << 30), 0);
             ::close(fd);
             return [] {};
         },
         "above the limit"},
        {"one byte over the limit",
         [](const std::filesystem::path& path) -> std::function<void()> {
             const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(Archive::kMaxRecordBytes + 1)), 0);
             ::close(fd);
             return [] {};
         },
         "above the limit"},
    };
    return cases;
}

TEST_F(StoreHostileFileTest, AnEntryThatIsNoRecordIsKeptAsideWithoutWaiting) {
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
        logLines.clear();
        StoreAllFilled();
        std::filesystem::remove(PathOf("StoreMissionData"));
        const std::function<void()> unblock = c.make(PathOf("StoreMissionData"));

        auto store = StartWithin(std::chrono::seconds(10), unblock);
        ASSERT_EQ(store->DamagedRecords().size(), 1u);
        EXPECT_EQ(store->DamagedRecords()[0].fileName, "StoreMissionData");
        EXPECT_NE(store->DamagedRecords()[0].problem.find(c.problem), std::string::npos)
            << store->DamagedRecords()[0].problem;
        // Moved aside as it is (renamed, never read or copied), and the other records all loaded.
        EXPECT_FALSE(Exists("StoreMissionData"));
        EXPECT_TRUE(std::filesystem::exists(
            std::filesystem::symlink_status(PathOf("StoreMissionData.damaged-20240315-103000"))));
        for (size_t i = 0; i < RecordCases().size(); ++i) {
            const auto& rc = RecordCases()[i];
            EXPECT_EQ(store->StoreDataList()[i]->Serialize(),
                      rc.fileName == "StoreMissionData" ? DefaultBytes(rc) : FilledBytes(rc))
                << rc.fileName;
        }
        unblock();
    }
}

TEST_F(StoreHostileFileTest, ARecordAtTheLimitIsStillRead) {
    // A sound record followed by padding up to the limit: trailing bytes are ignored, so it loads.
    std::string bytes = FilledBytes(RecordCases()[6]);
    bytes.resize(Archive::kMaxRecordBytes, '\0');
    WriteBytes("StoreMissionData", bytes);
    SaveStore store(TestSettings());
    store.InitAll();
    store.LoadAll();
    EXPECT_TRUE(store.DamagedRecords().empty());
    EXPECT_TRUE(store.Mission().IsMissionGot(101));
}

}  // namespace
}  // namespace cargame
