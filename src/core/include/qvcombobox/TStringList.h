// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TStrings.h>

namespace qv {

/// A String list held in memory, in shared compact storage. In sorted mode its
/// lines stay in the order of the line comparison; switching sorted mode on sorts
/// them (stably) in place, and lines added one by one go after the lines equal
/// to them. Those adds are merged in bulk when the list is next read, so a
/// sorted list is not for several threads at once, even for reading.
class QV_EXPORT TStringList : public TStrings {
public:
    TStringList();
    /// A list that holds `lines`, sharing their bytes.
    explicit TStringList(LineList lines);
    ~TStringList() override;

    /// The class name.
    static constexpr const char* TypeName = "TStringList";

    String ClassName() const override { return TypeName; }
    int Count() const override;
    int Add(const String& s) override;
    void Clear() override;
    LineList AllLines() const override;
    void AddAll(const LineList& lines) override;
    void SetAll(const LineList& lines) override;

    /// Whether the list keeps its lines sorted.
    bool Sorted() const;
    /// Switches sorted mode; switching it on sorts the lines.
    void SetSorted(bool sorted);
    /// The lines themselves, in shared storage.
    const LineList& Lines() const;

protected:
    String Get(int index) const override;
    void Put(int index, const String& s) override;

private:
    void Sort();

    struct Private;
    const std::unique_ptr<Private> d;
};

} // namespace qv
