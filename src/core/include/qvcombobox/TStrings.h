// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/LineList.h>
#include <qvcombobox/QVExport.h>
#include <qvcombobox/TPersistent.h>

#include <memory>
#include <vector>

namespace qv {

/// An ordered list of Strings indexed from 0.
class QV_EXPORT TStrings : public TPersistent {
public:
    TStrings();
    ~TStrings() override;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    /// The class name.
    static constexpr const char* TypeName = "TStrings";
    String ClassName() const override { return TypeName; }

    /// The number of lines.
    virtual int Count() const = 0;
    /// Reads or replaces line `index`; outside 0..Count()-1 raises EStringListError.
    String Strings(int index) const { return Get(index); }
    /// Replaces line `index` with `s`.
    void SetStrings(int index, const String& s) { Put(index, s); }
    /// Appends `s` and returns its index.
    virtual int Add(const String& s) = 0;
    /// Removes every line.
    virtual void Clear() = 0;

    /// Appends every line of `source`, in order, as one bulk step.
    void AddStrings(const TStrings* source);
    /// Empties this list, then appends every line of a TStrings source.
    void Assign(const TPersistent* source) override;

    /// Every line, in order: shared with the list where its storage allows, so
    /// that no line is copied.
    virtual LineList AllLines() const;
    /// Every line, in order, as copies.
    std::vector<String> ToVector() const { return AllLines().ToVector(); }
    /// Appends `lines` at the end, in one step where the storage allows it.
    virtual void AddAll(const LineList& lines);
    /// Replaces the whole content with `lines`, in one step where the storage allows it.
    virtual void SetAll(const LineList& lines);

    /// Suspends redrawing (for lists shown on screen) until the matching EndUpdate.
    void BeginUpdate();
    /// Ends the update BeginUpdate began; the list redraws after the last one.
    void EndUpdate();

    /// Replaces the content with the lines of a text file; a file that cannot be read
    /// raises its error and leaves the list as it was.
    void LoadFromFile(const String& fileName);
    /// Writes every line followed by CR LF, replacing the file as a whole.
    void SaveToFile(const String& fileName) const;

protected:
    /// Holds the list's updates suspended for one scope.
    class UpdateScope {
    public:
        /// Suspends `strings`' updates until the scope ends.
        explicit UpdateScope(TStrings& strings) : FStrings(strings) { FStrings.BeginUpdate(); }
        ~UpdateScope() { FStrings.EndUpdate(); }
        UpdateScope(const UpdateScope&) = delete;
        UpdateScope& operator=(const UpdateScope&) = delete;

    private:
        TStrings& FStrings;
    };

    /// Line `index`; outside 0..Count()-1 raises EStringListError.
    virtual String Get(int index) const = 0;
    /// Replaces line `index`; outside 0..Count()-1 raises EStringListError.
    virtual void Put(int index, const String& s) = 0;
    /// Called when updates are first suspended (true) and resumed (false).
    virtual void SetUpdateState(bool updating);

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

} // namespace qv
