#pragma once

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <functional>
#include <utility>
#include <vector>

namespace qinv::ui {

// Counts programmatic changes while it lives, so that the signals of the grid
// and the list meant for the user stay quiet.
class QuietScope {
public:
    explicit QuietScope(int &counter) : m_counter(counter) { ++m_counter; }
    ~QuietScope() { --m_counter; }
    QuietScope(const QuietScope &) = delete;
    QuietScope &operator=(const QuietScope &) = delete;

private:
    int &m_counter;
};

// Offers a key to the window's slots before the control handles it: `signal`
// emits the control's key signal. True when a slot accepted the key, which
// keeps the control from handling it.
template <class Emit> bool windowTookKey(QKeyEvent *event, Emit &&signal)
{
    event->setAccepted(false);
    std::forward<Emit>(signal)();
    if (event->isAccepted())
        return true;
    event->setAccepted(true);
    return false;
}

// Runs a view's own handling of the focus coming in, which would make its first
// cell current when none is: taking the focus moves nothing, so a view without
// a current cell keeps none, as the window left it, and the window hears of no
// change.
template <class Handle> void focusKeepingCurrent(QAbstractItemView *view, int &quiet, Handle &&handle)
{
    const bool hadCurrent = view->currentIndex().isValid();
    QuietScope q(quiet);
    std::forward<Handle>(handle)();
    if (!hadCurrent && view->currentIndex().isValid())
        view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

// A table model that sorts its rows in place: the current cell and the
// selection follow their rows.
class SortableTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

protected:
    // Puts `rows` in a new order: `order[i]` is the old index of the new row i.
    template <class Row> void reorderRows(std::vector<Row> &rows, const std::vector<int> &order)
    {
        placeRows(order, [&] {
            std::vector<Row> sorted;
            sorted.reserve(rows.size());
            for (int old : order)
                sorted.push_back(std::move(rows[size_t(old)]));
            rows = std::move(sorted);
        });
    }

private:
    void placeRows(const std::vector<int> &order, const std::function<void()> &move);
};

} // namespace qinv::ui
