/*
 * Turns the game's JSON content into a GameDB and back. A load runs from LoadAsset through the
 * loader registered with Resources to ReadFile and then FromJson, which rejects unknown keys,
 * reads both string tables, fills the lists through ForEachList, validates the result and selects
 * English. ForEachList supplies the names for the key check, for reading and for writing, so a
 * list added there joins all three. Any failure is thrown as an exception, so a caller never
 * receives a partly filled database.
 */
#include "foundation/db/GameDB.h"


#include "engine/assets/Resources.h"

namespace cargame {

namespace {

using engine::Json;

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw engine::ContentError(where + ": " + message);
}

// Reads one list; every field of every row is required, so a misspelt or forgotten field cannot silently
// leave a zero in the balance.
template <class Row>
void ReadRows(const Json& list, std::vector<Row>& out, const std::string& where, const std::string& typeName) {
    if (!list.is_array()) Fail(where, "expected a list of " + typeName + " rows");
    const engine::FieldList& fields = engine::FieldsOf<Row>();
    // Rows are created with their defaults and filled in place, and reach `out` only once the
    // whole list has passed; a throw halfway leaves `out` as it was. An empty list is accepted
    // here and gives no rows.
    std::vector<Row> rows(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        engine::ReadContext ctx;
        ctx.where = where + "[" + std::to_string(i) + "]";
        const Json& row = list[i];
        if (!row.is_object()) ctx.Fail("expected an object with the fields of " + typeName);
        engine::ReadFields(fields, &rows[i], row, ctx, typeName);
        for (const engine::FieldInfo& field : fields.fields)
            if (!row.contains(field.name)) ctx.Fail("missing field '" + field.name + "'");
    }
    out = std::move(rows);
}

// Only fields named in a row's Reflect are written, so the computed `commonItem` stays out of the
// output.
template <class Row>
Json WriteRows(const std::vector<Row>& rows) {
    engine::WriteContext ctx;
    Json out = Json::array();
    for (const Row& row : rows) out.push_back(engine::WriteFields(engine::FieldsOf<Row>(), &row, ctx));
    return out;
}

// An entry's position is its STR value, so the size must equal kStrCount exactly: one text too few
// or too many could shift every later key.
std::vector<std::string> ReadStringTable(const Json& table, const std::string& where) {
    if (!table.is_array()) Fail(where, "expected a list of texts");
    if (table.size() != static_cast<size_t>(kStrCount))
        Fail(where, std::to_string(table.size()) + " entries, expected " + std::to_string(kStrCount) +
                        " (one per string key)");
    std::vector<std::string> out;
    out.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].is_string())
            Fail(where + "[" + std::to_string(i) + "] (" + std::string(engine::EnumToName(static_cast<STR>(i))) + ")",
                 "expected a text");
        out.push_back(table[i].get<std::string>());
    }
    return out;
}

// The comma expression gives the void call a value, so registration runs while this source file's
// globals are initialised. LoadAsset registers again, which covers a load made before that point.
const bool kLoaderAtStart = (GameDB::RegisterLoader(), true);

}  // namespace

void GameDB::RegisterLoader() {
    // A function-local static is initialised once, even under concurrent calls, so repeated calls
    // register nothing more.
    static const bool registered = [] {
        engine::Resources::RegisterLoader<GameDB>(
            {".json"}, [](const std::filesystem::path& file, std::string_view path) -> std::shared_ptr<GameDB> {
                std::shared_ptr<GameDB> db = ReadFile(file, std::string(path) + ".json");
                // Set only on this route; a database built directly with ReadFile or FromJson
                // keeps an empty resourcePath.
                db->resourcePath_ = std::string(path);
                return db;
            });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<GameDB> GameDB::LoadAsset(std::string_view path) {
    RegisterLoader();
    return engine::Resources::Load<GameDB>(path);
}

std::shared_ptr<GameDB> GameDB::ReadFile(const std::filesystem::path& file, std::string fileName) {
    const Json content = engine::ReadContentJson(file, fileName);
    return FromJson(content, std::move(fileName));
}

std::shared_ptr<GameDB> GameDB::FromJson(const Json& content, std::string fileName) {
    if (!content.is_object()) Fail(fileName, "expected an object holding the string table and the lists");
    auto db = std::make_shared<GameDB>();

    for (auto it = content.begin(); it != content.end(); ++it) {
        bool known = it.key() == "strTable";
        ForEachList(*db, [&](const char* name, const char*, auto&) { known = known || it.key() == name; });
        if (!known) Fail(fileName, "unknown list '" + it.key() + "'");
    }

    const auto tables = content.find("strTable");
    if (tables == content.end()) Fail(fileName + ": strTable", "missing string table");
    const std::string tablesWhere = fileName + ": strTable";
    if (!tables->is_object()) Fail(tablesWhere, "expected an object with the tables \"English\" and \"Chinese\"");
    for (auto it = tables->begin(); it != tables->end(); ++it) {
        const auto language = engine::EnumFromName<LanguageType>(it.key());
        if (!language) Fail(tablesWhere, "unknown language '" + it.key() + "' (languages: English, Chinese)");
        std::vector<std::string> table = ReadStringTable(it.value(), tablesWhere + "." + it.key());
        (*language == LanguageType::English ? db->english_ : db->chinese_) = std::move(table);
    }
    // The loop above checks just the tables that are present, so an empty object would pass it;
    // this pass requires both languages.
    for (LanguageType language : {LanguageType::English, LanguageType::Chinese})
        if (!tables->contains(std::string(engine::EnumToName(language))))
            Fail(tablesWhere, "missing the " + std::string(engine::EnumToName(language)) + " table");

    ForEachList(*db, [&](const char* name, const char* typeName, auto& rows) {
        const std::string where = fileName + ": " + name;
        const auto list = content.find(name);
        if (list == content.end()) Fail(where, "missing list");
        ReadRows(*list, rows, where, typeName);
    });

    // Must follow the reading of all lists, since its rules span them. `strTable` is still empty
    // at this point because SelectLanguage runs afterwards.
    db->Validate(fileName);
    db->SelectLanguage(LanguageType::English);
    return db;
}

Json GameDB::ToJson() const {
    Json out = Json::object();
    // Writes both stored tables rather than `strTable`, so the output doesn't depend on the
    // selected language.
    out["strTable"] = Json{{"English", english_}, {"Chinese", chinese_}};
    ForEachList(*this, [&](const char* name, const char*, const auto& rows) { out[name] = WriteRows(rows); });
    return out;
}

void GameDB::SelectLanguage(LanguageType language) {
    language_ = language;
    // Copies the table, leaving both originals intact for later switches. References to texts in
    // `strTable` shouldn't be held across this call.
    strTable = StrTableOf(language);
}

const std::vector<std::string>& GameDB::StrTableOf(LanguageType language) const {
    return language == LanguageType::Chinese ? chinese_ : english_;
}

bool IsValidItemID(ItemType type, std::string_view itemID) {
    switch (type) {
        case ItemType::Car:
        case ItemType::CarFragment: {
            const auto car = engine::EnumFromName<CarID>(itemID);
            // The optional is tested before it is dereferenced; Count does parse as a CarID name,
            // so it has to be excluded separately.
            return car && *car != CarID::Count;
        }
        case ItemType::Currency:
            return engine::EnumFromName<CurrencyID>(itemID).has_value();
        case ItemType::Chest: {
            const auto chest = engine::EnumFromName<ChestID>(itemID);
            return chest && *chest != ChestID::NONE;
        }
        case ItemType::Prop:
            return true;
    }
    // Reached only when `type` holds a value outside the cases above.
    return false;
}

}  // namespace cargame
