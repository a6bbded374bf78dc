// SPDX-License-Identifier: MIT
#include "private/ItemRoles.h"

#include <iterator>
#include <utility>

namespace qv {

// Keeps the items' data in an ordered map from row number to roles. A row whose last role goes
// leaves the map too, so an empty map means that no row has data. Insert and Remove renumber the
// rows behind a change by rewriting their keys, while Reordered copies the roles into a second
// map.
QVariant ItemRoles::Get(int row, int role) const {
    const auto found = FRows.find(row);
    return found == FRows.end() ? QVariant() : found->second.value(role);
}

bool ItemRoles::Has(int row, int role) const {
    const auto found = FRows.find(row);
    return found != FRows.end() && found->second.contains(role);
}

void ItemRoles::Set(int row, int role, const QVariant& value) {
    if (value.isValid()) {
        FRows[row].insert(role, value);
        return;
    }
    const auto found = FRows.find(row);
    if (found == FRows.end())
        return;
    found->second.remove(role);
    if (found->second.isEmpty())
        FRows.erase(found);
}

void ItemRoles::DropFrom(int first, int role) {
    for (auto at = FRows.lower_bound(first); at != FRows.end();) {
        at->second.remove(role);
        // Going on from an erased row would be invalid, so erase() itself gives the next one.
        at = at->second.isEmpty() ? FRows.erase(at) : std::next(at);
    }
}

// The rows after the change are taken out and put back at their new places,
// the last first: moving the map's own nodes, which allocates nothing.
void ItemRoles::Insert(int row, int count) {
    auto next = FRows.end(); // the first of those moved so far
    while (next != FRows.begin() && std::prev(next)->first >= row) {
        auto node = FRows.extract(std::prev(next));
        node.key() += count;
        next = FRows.insert(std::move(node)).position;
    }
}

void ItemRoles::Remove(int row, int count) {
    FRows.erase(FRows.lower_bound(row), FRows.lower_bound(row + count));
    for (auto at = FRows.lower_bound(row + count); at != FRows.end();) {
        // Stepped on before the extraction, as a node taken out no longer leads to its neighbour.
        // Going upwards finds each new key free: in Remove(2, 3), row 5 becomes 2, then row 6
        // becomes 3.
        auto node = FRows.extract(at++);
        node.key() -= count;
        FRows.insert(std::move(node));
    }
}

ItemRoles ItemRoles::Reordered(const std::vector<uint32_t>& order) const {
    ItemRoles result;
    if (IsEmpty())
        return result;
    for (size_t i = 0; i < order.size(); ++i) {
        // With order {2, 0, 1}, the roles of old row 2 land on row 0.
        const auto found = FRows.find(int(order[i]));
        if (found != FRows.end())
            result.FRows.emplace_hint(result.FRows.end(), int(i), found->second);
    }
    return result;
}

void ItemRoles::ForEach(int role, const std::function<void(int, const QVariant&)>& visit) const {
    for (const auto& [row, roles] : FRows)
        if (roles.contains(role))
            visit(row, roles.value(role));
}

} // namespace qv
