// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The roles of a list's items beyond their lines: a tooltip, an icon, a font,
// flags, a value of any type... kept only for the rows that have any, so that
// a million plain lines cost nothing here. Rows move with the lines they
// belong to: the list tells it of every insertion, removal and new order.

#include "private/InternalExport.h"

#include <QMap>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace qv {

class QV_INTERNAL_EXPORT ItemRoles {
public:
    using Roles = QMap<int, QVariant>;

    bool IsEmpty() const { return FRows.empty(); }
    // The data of `row` in `role`; an invalid QVariant where it has none.
    QVariant Get(int row, int role) const;
    bool Has(int row, int role) const;
    // Keeps `value` for `row` in `role`; an invalid `value` drops it.
    void Set(int row, int role, const QVariant& value);
    // Drops `role` from every row from `first` on.
    void DropFrom(int first, int role);

    // `count` rows inserted before `row`, with no roles.
    void Insert(int row, int count);
    // Rows row..row+count-1 removed.
    void Remove(int row, int count);
    void Clear() { FRows.clear(); }
    // The roles in a new order: row i of the result is row order[i] of these.
    ItemRoles Reordered(const std::vector<uint32_t>& order) const;

    // Calls `visit` with each row that has `role`, in order, and its data.
    void ForEach(int role, const std::function<void(int row, const QVariant&)>& visit) const;

private:
    std::map<int, Roles> FRows;
};

} // namespace qv
