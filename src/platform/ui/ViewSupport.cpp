/*
 * Implements the selection model that keeps a view's current cell in a shown column, along with
 * the row reorder of the sortable table model. withStandIn sets a current cell silently so that a
 * view's own move or search can start from it; setCurrentIndex or dropStandIn clears it again.
 * placeRows moves persistent indexes, and with them the current cell and the selection, to their
 * rows' new places.
 */
#include "platform/ui/ViewSupport.h"

namespace qinv::ui {

QModelIndex ShownCurrentSelection::shownIndex(const QModelIndex &index) const
{
    if (!index.isValid() || m_shown(index.column()))
        return index;
    const int columns = model()->columnCount(index.parent());
    for (int c = 0; c < columns; ++c)
        if (m_shown(c))
            return index.siblingAtColumn(c);
    return index;
}

void ShownCurrentSelection::withStandIn(const QModelIndex &standIn, const std::function<void()> &step)
{
    {
        const QSignalBlocker quiet(this);
        QItemSelectionModel::setCurrentIndex(standIn, QItemSelectionModel::NoUpdate);
    }
    m_standingIn = true;
    step();
    dropStandIn();
}

void ShownCurrentSelection::dropStandIn()
{
    if (!m_standingIn)
        return;
    m_standingIn = false;
    const QSignalBlocker quiet(this);
    QItemSelectionModel::setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

ShownCurrentSelection *keepCurrentShown(QAbstractItemView *view, std::function<bool(int)> shown)
{
    QItemSelectionModel *old = view->selectionModel();
    auto *selection = new ShownCurrentSelection(view->model(), std::move(shown), view);
    view->setSelectionModel(selection);
    delete old;
    return selection;
}

void SortableTableModel::placeRows(const std::vector<int> &order, const std::function<void()> &move)
{
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newIndexOf(order.size());
    // Inverts the order: order {2,0,1} gives newIndexOf {1,2,0}, so an index on old row 2 moves to
    // row 0.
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
