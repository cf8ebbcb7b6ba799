/*
 * Defines which columns each kind of sheet has and fills the rows, either from JSON through a
 * registered decoder or from pairs in memory. RegisterCMSSheets has to run before sheets can be
 * decoded this way. Both paths give a row all the columns of its kind, with empty text where there
 * is no value, so that readers can use at() on them.
 */
#include "localisation/CMSSheets.h"
#include "engine/core/Json.h"

#include "engine/assets/Decoders.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <memory>

const std::vector<std::string>& BrackenfoldCMSObjectBase::Properties() const {
    static const std::vector<std::string> none;
    return none;
}

const std::vector<std::string>& Copy::Properties() const {
    // These names must match what ColumnFor makes of a language's NAME: "Portuguese_Brazil" needs
    // "Portuguesebrazil". A column not listed here is dropped on loading, and the texts of its
    // language are then skipped.
    static const std::vector<std::string> p = {"KEY", "Englishunitedkingdom", "Chinesesimplified", "Chinesetraditional",
                                               "French", "German", "Italian", "Korean", "Portuguesebrazil", "Russian",
                                               "Spanishlatinamerica", "Spanish", "Turkish", "Polish"};
    return p;
}

const std::vector<std::string>& SupportedLangs::Properties() const {
    static const std::vector<std::string> p = {"KEY", "NAME", "MAPSTO"};
    return p;
}

std::vector<std::string> BrackenfoldCMSObjectBase::KeysOfRows() const {
    std::vector<std::string> keys;
    for (const auto& row : dataArray) keys.push_back(row.at("KEY"));
    return keys;
}

void BrackenfoldCMSObjectBase::LoadRows(const std::vector<std::pair<std::string, Row>>& data) {
    dataArray.clear();
    for (const auto& [key, columns] : data) {
        Row row;
        for (const auto& p : Properties()) row[p] = "";
        row["KEY"] = key;
        // Columns the sheet does not have are ignored, and so is a "KEY" among them: the key of
        // the pair wins.
        for (const auto& [column, text] : columns)
            if (row.contains(column) && column != "KEY") row[column] = text;
        dataArray.push_back(std::move(row));
    }
}

std::string BrackenfoldCMSObjectBase::ToString() const {
    return " " + SheetName + " (" + std::to_string(dataArray.size()) + " rows)";
}

void RegisterCMSSheets() {
    engine::assets::Decoders::Register<BrackenfoldCMSObjectBase>(
        {".json"}, [](const engine::assets::DecodeInput& in) -> std::shared_ptr<BrackenfoldCMSObjectBase> {
            auto j = engine::ParseJson(std::string_view(in.bytes.data(), in.bytes.size()));
            if (j.is_discarded() || !j.is_object()) {
                engine::Log::Error(in.name + ": text sheet is not valid JSON");
                return nullptr;
            }
            // A field of the wrong type is logged and read as empty; it never stops the load.
            auto text = [&](const nlohmann::json& object, const char* key) -> std::string {
                auto it = object.find(key);
                if (it == object.end() || it->is_null()) return {};
                if (it->is_string()) return it->get<std::string>();
                engine::Log::Error(in.name + ": \"" + key + "\" is not a text; read as empty");
                return {};
            };
            const std::string sheetName = text(j, "SheetName");
            std::shared_ptr<BrackenfoldCMSObjectBase> sheet;
            // The SheetName inside the JSON picks the type, not the file's name; any other name,
            // even an empty one, makes a text sheet.
            if (sheetName == "SupportedLangs") sheet = std::make_shared<SupportedLangs>();
            else sheet = std::make_shared<Copy>();
            sheet->SheetName = sheetName;
            sheet->WorksheetName = text(j, "WorksheetName");
            auto rows = j.find("dataArray");
            if (rows == j.end() || !rows->is_array()) return sheet;  // a sheet without rows
            for (const auto& r : *rows) {
                // KEY is the one column a row cannot do without. Only the faulty row is dropped;
                // the rest of the sheet still loads.
                if (!r.is_object() || !r.contains("KEY") || !r["KEY"].is_string()) {
                    engine::Log::Error(in.name + ": a row without a KEY was skipped");
                    continue;
                }
                BrackenfoldCMSObjectBase::Row row;
                // Going through the known columns ignores extra JSON fields and fills gaps: a row
                // with KEY "ok" and the number 5 under "French" keeps its key, logs an error and
                // has empty text in all other columns.
                for (const auto& p : sheet->Properties()) row[p] = text(r, p.c_str());
                sheet->dataArray.push_back(std::move(row));
            }
            return sheet;
        });
}
