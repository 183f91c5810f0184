#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cargame {

class BinaryReader;
class BinaryWriter;

// How a record's Load went.
enum class LoadResult {
    Loaded,   // the file was read; its values replace the defaults
    Missing,  // no file: a new player, the defaults stand
    Damaged,  // the file could not be read: it was kept aside and the defaults stand
};

struct LoadReport {
    LoadResult result = LoadResult::Missing;
    std::string problem;           // why a damaged file could not be read
    std::filesystem::path keptAs;  // where it went; empty if it could not be moved
};

// Base of the player's save records. A record knows its file, its defaults for a new player, what it clears
// when a new day starts, and how to write and read itself. Every file starts with the int VERSION; the
// record's own fields follow (DoLoad / DoSave).
//
// DoLoad must be all-or-nothing: it reads every field into locals and changes the record only once the whole
// layout has been read and checked, so a damaged file leaves the record exactly as Init set it.
class StoreData {
public:
    static constexpr int VERSION = 1;

    explicit StoreData(std::string fileName) : fileName(std::move(fileName)) {}
    virtual ~StoreData() = default;

    const std::string& FileName() const { return fileName; }
    bool IsDirty() const { return isDirty; }

    // The state of a new player (the whole record, not only the fields that differ from zero).
    virtual void Init() {}
    // Clears what lasts one day.
    virtual void ResetNewDay() {}
    // The fields after the version; raises SaveFormatError when they cannot be read.
    virtual void DoLoad(BinaryReader& reader) { (void)reader; }
    virtual void DoSave(BinaryWriter& writer) const { (void)writer; }

    void SetDirty() { isDirty = true; }
    // Writes the record when it is marked and its bytes differ from the file's; the mark is cleared only once
    // the write succeeded (or was not needed), so a failed write is tried again at the next call. Returns false
    // when a write was due and failed.
    bool AutoSave();
    // Writes the record now (atomically, the exact layout and nothing else).
    bool Save();
    // Overlays the stored values, if any. A file that cannot be read is kept aside, logged, and reported;
    // the record keeps its defaults and the game goes on. Loading does not clear the mark.
    LoadReport Load();
    // Reads the bytes of a whole record file over the record: the version, then DoLoad. Raises SaveFormatError
    // (or another std::exception, such as bad_alloc) when they cannot be read; the record is then unchanged.
    void LoadBytes(std::string_view bytes);

    // The bytes Save writes.
    std::string Serialize() const;

    // False when a damaged file of this record could not be kept aside: it is then never written in this run.
    bool CanWrite() const { return !writeBlocked; }
    // The record's bytes reached its file by another way than Save (the save store writes a frame's records
    // together): the mark is cleared.
    void MarkWritten(std::string bytes) {
        isDirty = false;
        stored = std::move(bytes);
    }
    // The record's file holds exactly `bytes`, as far as this run knows (it read them or wrote them): writing
    // them again would change nothing on the disk.
    bool Holds(std::string_view bytes) const { return stored && *stored == bytes; }

private:
    // Writes `bytes` to the record's file (atomically) and remembers them as the file's.
    bool Write(std::string bytes);

    std::string fileName;
    bool isDirty = false;
    // Set when a damaged file could not be kept aside: writing would destroy the only copy of it.
    bool writeBlocked = false;
    // Keeps a write that fails every frame from filling the log.
    bool lastWriteFailed = false;
    // The bytes of the file as last read or written by this run; nothing when unknown (no file, a damaged one).
    std::optional<std::string> stored;
};

}  // namespace cargame
