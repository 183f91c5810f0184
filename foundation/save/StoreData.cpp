/*
 * Moves one save record between memory and its file. Going out, the derived class's fields are
 * serialized behind a version number and passed to the archive; coming in, the same layout is read
 * over the defaults that are already in place. A copy of the bytes last read or written lets
 * AutoSave skip a write that would change nothing. Load runs before saving, because it decides
 * whether the record may be written at all in this run.
 */
#include "foundation/save/StoreData.h"

#include <exception>

#include "engine/core/Log.h"
#include "foundation/save/Archive.h"
#include "foundation/save/BinaryReader.h"
#include "foundation/save/BinaryWriter.h"
#include "foundation/save/SaveFormatError.h"

namespace cargame {

bool StoreData::AutoSave() {
    if (!isDirty) return true;
    std::string bytes = Serialize();
    // A marked record can still match its file, for example after Save, which writes but leaves
    // the mark set, or when a value was changed and changed back.
    if (Holds(bytes)) {
        MarkWritten(std::move(bytes));
        return true;
    }
    if (!Write(std::move(bytes))) return false;
    isDirty = false;
    return true;
}

bool StoreData::Save() {
    return Write(Serialize());
}

bool StoreData::Write(std::string bytes) {
    // Load has already logged why writing is blocked, so this refusal is silent.
    if (writeBlocked) return false;
    std::string error;
    if (!Archive::Save(fileName, bytes, &error)) {
        if (!lastWriteFailed) engine::Log::Error("cannot save " + fileName + ": " + error);
        lastWriteFailed = true;
        return false;
    }
    if (lastWriteFailed) engine::Log::Info("saved " + fileName + " again");
    lastWriteFailed = false;
    // Replaced only after a successful write; after a failure Holds must not claim that the new
    // bytes are on disk.
    stored = std::move(bytes);
    return true;
}

std::string StoreData::Serialize() const {
    BinaryWriter writer;
    writer.WriteInt(VERSION);
    DoSave(writer);
    return writer.TakeBytes();
}

void StoreData::LoadBytes(std::string_view bytes) {
    BinaryReader reader(bytes);
    const int32_t version = reader.ReadInt();
    // With VERSION 1, a file that starts with 2 is refused before DoLoad runs, while 1 or lower
    // goes on to DoLoad.
    if (version > VERSION) {
        throw SaveFormatError("version not match : " + std::to_string(version) + ">" + std::to_string(VERSION));
    }
    DoLoad(reader);
}

LoadReport StoreData::Load() {
    LoadReport report;
    if (!Archive::Exists(fileName)) {
        engine::Log::Debug("data is null");
        report.result = LoadResult::Missing;
        return report;
    }

    std::string readError;
    if (const std::optional<std::string> bytes = Archive::Read(fileName, &readError)) {
        try {
            LoadBytes(*bytes);
            // Remembered only once the whole record was accepted, so Holds never matches the bytes
            // of a file that failed to load.
            stored = *bytes;
            report.result = LoadResult::Loaded;
            return report;
        } catch (const std::exception& e) {
            report.problem = e.what();
        }
    } else {
        report.problem = "the file cannot be read: " + readError;
    }

    report.result = LoadResult::Damaged;
    std::string error;
    if (const auto keptAs = Archive::KeepAside(fileName, &error)) {
        report.keptAs = *keptAs;
        engine::Log::Warning(fileName + " is damaged (" + report.problem + "); kept as " + keptAs->filename().string() +
                             ", starting from the defaults");
    } else {
        writeBlocked = true;
        engine::Log::Error(fileName + " is damaged (" + report.problem + ") and " + error +
                           "; starting from the defaults and not saving it in this run");
    }
    return report;
}

}  // namespace cargame
