// SPDX-License-Identifier: MIT
#pragma once

#include "TStrings.h"

namespace qv {

// A String list held in memory, in shared compact storage. In sorted mode its
// lines stay in the order of the line comparison; switching sorted mode on sorts
// them (stably) in place.
class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(TLines lines) : FLines(std::move(lines)) {}

    String ClassName() const override { return "TStringList"; }
    int Count() const override { return static_cast<int>(FLines.size()); }
    int Add(const String& s) override;
    void Clear() override { FLines.clear(); }
    TLines AllLines() const override { return FLines; }
    void AddAll(const TLines& lines) override;
    void SetAll(const TLines& lines) override;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    const TLines& Lines() const { return FLines; }

protected:
    String Get(int index) const override;
    void Put(int index, const String& s) override;

private:
    void CheckIndex(int index) const;
    void Sort();

    TLines FLines;
    bool FSorted = false;
};

} // namespace qv
