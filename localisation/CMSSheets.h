#pragma once
#include <map>
#include <string>
#include <vector>

// A spreadsheet-like data asset of the text service, stored as JSON
// {"SheetName", "WorksheetName", "dataArray": [{property: text, ...}, ...]}.
class BrackenfoldCMSObjectBase {
public:
    using Row = std::map<std::string, std::string, std::less<>>;
    virtual ~BrackenfoldCMSObjectBase() = default;

    std::string SheetName;
    std::string WorksheetName;
    std::vector<Row> dataArray;  // each row holds every property of the row class

    // The row class's property names, in order (KEY first).
    virtual const std::vector<std::string>& Properties() const;
    virtual std::vector<std::string> GetAllKeys() const { return {}; }
    // Replaces the rows: one per entry, in order; each property takes the entry's column.
    virtual void LoadData(const std::vector<std::pair<std::string, Row>>& /*data*/) {}
    std::string ToString() const;

protected:
    std::vector<std::string> KeysOfRows() const;
    void LoadRows(const std::vector<std::pair<std::string, Row>>& data);
};

// The text sheet: a KEY and one column per language.
class Copy final : public BrackenfoldCMSObjectBase {
public:
    const std::vector<std::string>& Properties() const override;
    std::vector<std::string> GetAllKeys() const override { return KeysOfRows(); }
    void LoadData(const std::vector<std::pair<std::string, Row>>& data) override { LoadRows(data); }
};

// The language sheet: KEY (a locale code), NAME, MAPSTO.
class SupportedLangs final : public BrackenfoldCMSObjectBase {
public:
    const std::vector<std::string>& Properties() const override;
    std::vector<std::string> GetAllKeys() const override { return KeysOfRows(); }
    void LoadData(const std::vector<std::pair<std::string, Row>>& data) override { LoadRows(data); }
};

// Registers the sheet decoder: "SupportedLangs" sheets become SupportedLangs, others Copy.
void RegisterCMSSheets();
