#pragma once
// What the point table and the two layer tables share: over any list of records with a
// `quota`, the bound of a typed quota, the copies that insert makes and the removal of selected
// rows; the text of a list entry; the column of insert and delete buttons.

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

#include <cstddef>
#include <set>
#include <vector>

namespace lorvin {

// Layer `row` takes the typed quota, lowered to the quota of the layer below when it lies
// deeper, and raised to the quota of the layer above when that one lies deeper: quotas stay
// non-decreasing along the list.
template <class List> void applyQuota(List& list, std::size_t row, double typed) {
    auto& layer = list[row];
    layer.quota = typed;
    if (row + 1 < list.size() && typed > list[row + 1].quota)
        layer.quota = list[row + 1].quota;
    if (row > 0 && list[row - 1].quota > typed)
        layer.quota = list[row - 1].quota;
}

// A new list in which every selected layer is followed by a copy of itself, half-way to the
// next layer's quota, or 2 m below when it is the last layer.
template <class List> List withCopies(const List& list, const std::set<int>& selected) {
    List result;
    for (std::size_t i = 0; i < list.size(); ++i) {
        result.push_back(list[i]);
        if (!selected.count(int(i)))
            continue;
        auto copy = list[i];
        copy.quota = i + 1 < list.size() ? (list[i].quota + list[i + 1].quota) * 0.5 : list[i].quota + 2.0;
        result.push_back(copy);
    }
    return result;
}

// Removes the given rows (ascending), from the highest down; rows outside the list are skipped.
template <class List> void removeRows(List& list, const std::vector<int>& ascending) {
    for (auto r = ascending.rbegin(); r != ascending.rend(); ++r)
        if (*r >= 0 && std::size_t(*r) < list.size())
            list.erase(list.begin() + *r);
}

// The text of list entry i (from 0): the translated "Strato" and i + 1.
QString layerEntryText(int i);

// The column of the insert and delete buttons beside a table (children of `owner`, fixed size,
// a stretch below), the delete button first disabled.
QBoxLayout* insertDeleteButtons(QWidget* owner, QPushButton*& insert, QPushButton*& remove);

} // namespace lorvin
