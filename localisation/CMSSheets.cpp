#include "localisation/CMSSheets.h"

#include "engine/assets/Decoders.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <memory>

const std::vector<std::string>& BrackenfoldCMSObjectBase::Properties() const {
    static const std::vector<std::string> none;
    return none;
}

const std::vector<std::string>& Copy::Properties() const {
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
            auto j = nlohmann::json::parse(in.bytes.begin(), in.bytes.end(), nullptr, false);
            if (j.is_discarded() || !j.is_object()) {
                engine::Log::Error(in.name + ": text sheet is not valid JSON");
                return nullptr;
            }
            std::shared_ptr<BrackenfoldCMSObjectBase> sheet;
            if (j.value("SheetName", "") == "SupportedLangs") sheet = std::make_shared<SupportedLangs>();
            else sheet = std::make_shared<Copy>();
            sheet->SheetName = j.value("SheetName", "");
            sheet->WorksheetName = j.value("WorksheetName", "");
            auto rows = j.find("dataArray");
            if (rows == j.end() || !rows->is_array()) return sheet;  // a sheet without rows
            for (const auto& r : *rows) {
                if (!r.is_object() || !r.contains("KEY") || !r["KEY"].is_string()) {
                    engine::Log::Error(in.name + ": a row without a KEY was skipped");
                    continue;
                }
                BrackenfoldCMSObjectBase::Row row;
                for (const auto& p : sheet->Properties()) {
                    auto v = r.find(p);
                    row[p] = v != r.end() && v->is_string() ? v->get<std::string>() : std::string();
                }
                sheet->dataArray.push_back(std::move(row));
            }
            return sheet;
        });
}
