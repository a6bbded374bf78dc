#pragma once

#include "TStrings.h"

// A String list held in memory. In sorted mode its lines stay in the order of the
// line comparison; switching sorted mode on sorts them (stably) in place.
class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(std::vector<String> lines) : FLines(std::move(lines)) {}

    String ClassName() const override { return "TStringList"; }
    int Count() const override { return static_cast<int>(FLines.size()); }
    int Add(const String& s) override;
    void Clear() override { FLines.clear(); }
    std::vector<String> ToVector() const override { return FLines; }
    void AddAll(std::vector<String> lines) override;
    void SetAll(std::vector<String> lines) override;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    const std::vector<String>& Lines() const { return FLines; }

protected:
    String Get(int index) const override;
    void Put(int index, const String& s) override;

private:
    void CheckIndex(int index) const;
    void Sort();

    std::vector<String> FLines;
    bool FSorted = false;
};
