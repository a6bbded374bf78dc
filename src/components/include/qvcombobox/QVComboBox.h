// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/TComboBox.h>
#include <qvcombobox/TStringList.h>

#include <memory>

namespace qv {

/// A drop-down combo box whose entries each carry a value string. The entries are
/// the combo box's own Items; the values live in ValueList, matched by index:
/// value i belongs to entry i. Nothing keeps the two lists the same length.
class QV_EXPORT TQVComboBox : public TComboBox {
public:
    /// A component owned by `owner`, with no entries and no values.
    explicit TQVComboBox(TComponent* owner);
    ~TQVComboBox() override;
    /// The class name.
    static constexpr const char* TypeName = "TQVComboBox";
    String ClassName() const override { return TypeName; }

    /// The value of the selected entry, "" when nothing is selected or the entry has
    /// no value. Also caches it for ActualInt.
    String Actual();
    /// The value cached by the last read of Actual, as an integer; 0 when it is none.
    int ActualInt() const;
    /// The number of values.
    int Count() const;

    /// The value list itself, lent: append to it, never free it.
    TStrings* ValueList() const;
    /// Copies `source` into the value list; raises EConvertError for no list.
    void SetValueList(const TPersistent* source);

    /// Empties the entries (keeping the edit text), then the values.
    void ClearLists();
    /// Orders the records case-insensitively, in the user's locale, by their paired
    /// lines "entry;value". Every record stays whole, records that compare equal
    /// keep their order, and values beyond the last entry stay after the sorted
    /// records. Afterwards nothing is selected.
    void SortLists();
    /// Replaces entries and values with the records of a lists file: one line per
    /// record, split at its first ";" (a line without one is both entry and value).
    /// A load that fails leaves both lists as they were.
    void LoadListsFromFile(const String& fileName);
    /// Writes one line "entry;value" with CR LF per entry, replacing the file as a
    /// whole. Fewer values than entries raises EStringListError before the file is
    /// touched.
    void SaveListsToFile(const String& fileName);

private:
    struct Private;
    Private* const d; // kept by TControl until the widget has gone
};

} // namespace qv
