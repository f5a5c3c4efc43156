#include "platform/ui/ViewSupport.h"

namespace qinv::ui {

void SortableTableModel::placeRows(const std::vector<int> &order, const std::function<void()> &move)
{
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newIndexOf(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        newIndexOf[size_t(order[i])] = int(i);
    move();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after << index(newIndexOf[size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

} // namespace qinv::ui
