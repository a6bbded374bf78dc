// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/WidthBound.h"

#include <QMetaObject>

#include <optional>
#include <vector>

namespace qv {

class RecordModel;

// The records of a combo box that may be its widest entry, as QComboBox
// measures its entries for its size (the text's horizontalAdvance() or its
// boundingRect(), whichever, and an icon's width and 4 pixels more for an
// entry with an icon): the one that is, and the few whose width comes near
// enough that it takes measuring them to tell. Each line's width is first
// bounded from its characters (WidthBound), and only the lines whose bound
// reaches the widest width measured so far are measured, the largest bounds
// first, so that a million entries cost a pass over their bytes and a few
// measures. The rows are kept as the records change: added and changed
// records are weighed as they come, and a change that may narrow the widest
// (its removal or its change, a new order, a reset) drops them until they
// are next asked for.
class WidestEntries {
public:
    explicit WidestEntries(RecordModel& records);
    ~WidestEntries();
    WidestEntries(const WidestEntries&) = delete;
    WidestEntries& operator=(const WidestEntries&) = delete;

    // The rows, in `font`, with icons `iconWidth` wide. Raises when memory
    // runs out.
    std::vector<int> Rows(const QFont& font, int iconWidth);
    // The first row with an icon, or -1.
    int FirstWithIcon() const;

private:
    // A row that may be the widest, and the larger of its two widths.
    struct Candidate {
        int row;
        int width;
    };

    void Drop() noexcept { FValid = false; }
    void MeasureAll();
    void Weigh(int row, bool icon);
    template <class Visit> void ForEachBound(const Visit& visit);
    void Inserted(int first, int last);
    void Removed(int first, int last);
    void Changed(int first, int last);
    bool AnyWithin(int first, int last) const;
    bool HasIcon(int row) const;
    template <class Change> void Keep(const Change& change) noexcept;

    RecordModel& FRecords;
    std::optional<WidthBound> FBound;
    int FIconWidth = 0;
    bool FValid = false;
    int FReached = 0; // a width that some entry surely reaches
    std::vector<Candidate> FCandidates;
    std::vector<QMetaObject::Connection> FConnections;
};

} // namespace qv
