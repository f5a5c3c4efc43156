#pragma once

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalBlocker>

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

// Keeps a view's current cell in a column the user sees: an index made current
// in a column the view does not show (hidden, of no width, or a grid's fixed
// selector column) becomes the first shown cell of its row, however it came
// (a click, a key, a type-ahead, the window's code). Qt would keep moving the
// cursor within such a column and select the row under the centre of its empty
// rectangle, so that the row highlighted and the row the keys act on part.
class ShownCurrentSelection final : public QItemSelectionModel {
public:
    ShownCurrentSelection(QAbstractItemModel *model, std::function<bool(int)> shown, QObject *parent)
        : QItemSelectionModel(model, parent), m_shown(std::move(shown))
    {
    }

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        dropStandIn();
        QItemSelectionModel::setCurrentIndex(shownIndex(index), command);
    }

    // `index`, or the first shown cell of its row; `index` itself when its row
    // shows no cell.
    QModelIndex shownIndex(const QModelIndex &index) const;

    // Runs `step`, a move or a search of the view's own that goes from the
    // current cell, with `standIn` current for the step alone, unseen by the
    // view and the window. A cell the step makes current takes the stand-in's
    // place as if no cell had been current, and is told once, even when it is
    // the stand-in itself; otherwise no cell is current again.
    void withStandIn(const QModelIndex &standIn, const std::function<void()> &step);

private:
    void dropStandIn();

    std::function<bool(int)> m_shown;
    bool m_standingIn = false;
};

// Gives `view` a selection model that keeps its current cell shown; `shown`
// tells whether a column can hold the current cell.
ShownCurrentSelection *keepCurrentShown(QAbstractItemView *view, std::function<bool(int)> shown);

// The cursor moves a view names to itself alone.
struct CursorMoves : QAbstractItemView {
    // End and the page keys go on from the current row; the others step onto a row.
    static bool goOnFromARow(int action) { return action == MoveEnd || action == MovePageDown || action == MovePageUp; }
};

// A view's cursor move (`action` its CursorAction, `move` the view's own
// moveCursor) landing in a shown column. With no row current, any key makes
// the first row current, as Down from the heading row does, and End and the
// page keys then go on from there: Ctrl+End as the first key reaches the last
// row, not the first.
template <class Move> QModelIndex moveCursorShown(QAbstractItemView *view, int action, Move &&move)
{
    auto *selection = static_cast<ShownCurrentSelection *>(view->selectionModel());
    const QModelIndex first = selection->shownIndex(move());
    if (view->currentIndex().isValid() || !first.isValid() || !CursorMoves::goOnFromARow(action))
        return first;
    // The view moves from its current cell: the first row stands in for one.
    QModelIndex to;
    selection->withStandIn(first, [&] { to = selection->shownIndex(move()); });
    return to;
}

// A view's type-ahead (`search`, the view's own) finding rows by the first
// column the user sees, with a row current or not. The view searches the
// column of its current cell, which is shown; with none current it would
// search its first column, which may be a hidden key or a grid's selector. A
// new search starts on the row after the current one: the last row's first
// shown cell stands in for a current cell, and the search goes round to the
// first row in the column the user reads. A key typed right after one that
// found nothing goes on with that search from the stand-in, and finds nothing
// either: no row begins with a longer text when none begins with its start.
template <class Search> void keyboardSearchShown(QAbstractItemView *view, Search &&search)
{
    auto *selection = static_cast<ShownCurrentSelection *>(view->selectionModel());
    const QAbstractItemModel *model = view->model();
    const int rows = model->rowCount(view->rootIndex());
    const QModelIndex last =
        rows > 0 ? selection->shownIndex(model->index(rows - 1, 0, view->rootIndex())) : QModelIndex();
    if (view->currentIndex().isValid() || !last.isValid() || last.column() == 0)
        std::forward<Search>(search)();
    else
        selection->withStandIn(last, std::forward<Search>(search));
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
