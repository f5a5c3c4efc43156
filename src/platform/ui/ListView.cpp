/*
 * Backs a report-style list with a flat table model: rows hold texts, a key, a tag and a check
 * flag, and columns hold a title, a tag and an alignment. The view owns the model and reads and
 * writes its vectors directly. Changes made by code run inside a QuietScope on m_quiet, and the
 * user signals are emitted only while m_quiet is zero. Sorting is lazy: adding rows to a sorted
 * list queues one ensureSorted, and every reader of row positions calls ensureSorted first, so a
 * row number always means the same row the user sees. applySort orders the items by the
 * case-folded text of the sort column.
 */
#include "platform/ui/ListView.h"

#include <algorithm>
#include <numeric>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ui/ColumnFit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ViewSupport.h"

namespace qinv::ui {

int ListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows, and any valid parent has none, so the tree
    // view never shows children.
    return parent.isValid() ? 0 : int(items.size());
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns.size());
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Item &it = items[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // value() gives an empty text for a column past the row's texts, so a row added with only
        // its item text shows blanks in the later columns.
        return it.texts.value(index.column());
    case Qt::CheckStateRole:
        // Only column 0 carries a check state, and only while check boxes are on; returning
        // nothing elsewhere keeps the other cells without a box.
        if (checkBoxes && index.column() == 0)
            return it.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columns[size_t(index.column())].alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool ListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Edit triggers are off, so a tick of the column-0 box is the only change setData accepts; any
    // other role or column is refused.
    if (role != Qt::CheckStateRole || !checkBoxes || index.column() != 0)
        return false;
    const bool on = value.toInt() == Qt::Checked;
    items[size_t(index.row())].checked = on;
    emit dataChanged(index, index);
    // The callback runs after dataChanged, so whatever it triggers already sees the new state of
    // the row.
    if (onUserCheck)
        onUserCheck(index.row(), on);
    return true;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && size_t(section) < columns.size())
        return columns[size_t(section)].title;
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkBoxes && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

ListView::ListView(QWidget *parent) : QTreeView(parent), m_model(new ListModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setHighlightSections(false);
    // keepCurrentShown is given a test that counts a column as shown only when it is not hidden
    // and is wider than zero.
    keepCurrentShown(this, [this](int column) { return !isColumnHidden(column) && columnWidth(column) > 0; });
    m_model->onUserCheck = [this](int row, bool on) {
        // The counter keeps a setData made while code holds the list quiet from being reported as
        // the user's tick.
        if (m_quiet == 0)
            emit itemCheckedByUser(row, on);
    };
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit headerClicked(column, columnTitle(column)); });
}

int ListView::addColumn(const QString &title, int widthTwips, Qt::Alignment alignment)
{
    // Any change to the columns changes every index, so the whole model is reset instead of
    // inserting a section.
    QuietScope q(m_quiet);
    m_model->beginChange();
    m_model->columns.push_back({title, {}, alignment});
    m_model->endChange();
    // After the push, the new column is the last one: with two columns already, it gets index 2.
    const int column = columnCount() - 1;
    setColumnWidth(column, twips(widthTwips));
    return column;
}

void ListView::clearColumns()
{
    QuietScope q(m_quiet);
    m_model->beginChange();
    m_model->columns.clear();
    m_model->endChange();
}

QString ListView::columnTitle(int column) const
{
    return column >= 0 && column < columnCount() ? m_model->columns[size_t(column)].title : QString();
}

void ListView::setColumnTitle(int column, const QString &title)
{
    if (column < 0 || column >= columnCount())
        return;
    m_model->columns[size_t(column)].title = title;
    m_model->headersChanged();
}

QString ListView::columnTag(int column) const
{
    return column >= 0 && column < columnCount() ? m_model->columns[size_t(column)].tag : QString();
}

void ListView::setColumnTag(int column, const QString &tag)
{
    if (column >= 0 && column < columnCount())
        m_model->columns[size_t(column)].tag = tag;
}

void ListView::setColumnWidthTwips(int column, int widthTwips)
{
    setColumnWidth(column, twips(widthTwips));
}

int ListView::columnWidthTwips(int column) const
{
    return toTwips(columnWidth(column));
}

void ListView::clear()
{
    QuietScope q(m_quiet);
    m_model->beginChange();
    m_model->items.clear();
    m_model->endChange();
}

int ListView::addItem(const QString &text, const QString &key)
{
    QuietScope q(m_quiet);
    const int row = count();
    m_model->beginInsertRows({}, row, row);
    // A new row holds only texts[0]; its sub-items appear as setSubItem pads the list.
    m_model->items.push_back({QStringList{text}, key, {}, false});
    m_model->endInsertRows();
    // The sort is only requested, so the returned row stays the new item's row until the next read
    // or the queued sort moves it.
    requestSort();
    return row;
}

void ListView::addItems(const std::vector<QStringList> &rows, const QStringList &keys)
{
    if (rows.empty())
        return;
    QuietScope q(m_quiet);
    const int first = count();
    // One insertion notice covers the whole batch: three rows added to five give rows 5 to 7.
    m_model->beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_model->items.reserve(m_model->items.size() + rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        m_model->items.push_back({rows[i], keys.value(qsizetype(i)), {}, false});
    m_model->endInsertRows();
    requestSort();
}

void ListView::addItemsSelectingFirst(const std::vector<QStringList> &rows, const QStringList &keys)
{
    addItems(rows, keys);
    // setSelectedRow sorts any pending rows first, so row 0 is the first row in the sorted order.
    if (count() > 0)
        setSelectedRow(0);
}

void ListView::fillChecked(const std::vector<QStringList> &rows, const std::vector<int> &ticked)
{
    clear();
    addItems(rows);
    // setChecked does not sort, so within this call the ticked positions name rows in the order
    // given, before any pending sort moves them.
    for (const int row : ticked)
        setChecked(row, true);
}

void ListView::removeItem(int row)
{
    if (row < 0 || row >= count())
        return;
    QuietScope q(m_quiet);
    m_model->beginRemoveRows({}, row, row);
    m_model->items.erase(m_model->items.begin() + row);
    m_model->endRemoveRows();
}

QString ListView::subItem(int row, int n) const
{
    // Pending rows are sorted first, so the row number reads the order that is shown.
    ensureSorted();
    if (row < 0 || row >= count())
        return {};
    return m_model->items[size_t(row)].texts.value(n);
}

void ListView::setSubItem(int row, int n, const QString &text)
{
    if (row < 0 || row >= count() || n < 0)
        return;
    QStringList &texts = item(row).texts;
    // Missing sub-items are filled with empty texts: n = 3 on a row with one text appends three
    // texts and then sets the last.
    while (texts.size() <= n)
        texts.append(QString());
    texts[n] = text;
    m_model->rowChanged(row);
}

QString ListView::key(int row) const
{
    ensureSorted();
    return row >= 0 && row < count() ? m_model->items[size_t(row)].key : QString();
}

void ListView::setKey(int row, const QString &key)
{
    if (row >= 0 && row < count())
        item(row).key = key;
}

QString ListView::itemTag(int row) const
{
    return row >= 0 && row < count() ? m_model->items[size_t(row)].tag : QString();
}

void ListView::setItemTag(int row, const QString &tag)
{
    if (row >= 0 && row < count())
        item(row).tag = tag;
}

int ListView::findKey(const QString &key) const
{
    ensureSorted();
    // This is a linear search; with duplicate keys, the first row in sorted order wins.
    for (int r = 0; r < count(); ++r)
        if (m_model->items[size_t(r)].key == key)
            return r;
    return -1;
}

void ListView::setCheckBoxes(bool on)
{
    // The check-box switch changes the flags of every row, so the model is reset.
    m_model->beginChange();
    m_model->checkBoxes = on;
    m_model->endChange();
}

bool ListView::checked(int row) const
{
    ensureSorted();
    return row >= 0 && row < count() && m_model->items[size_t(row)].checked;
}

void ListView::setChecked(int row, bool on)
{
    if (row < 0 || row >= count())
        return;
    item(row).checked = on;
    m_model->rowChanged(row);
}

int ListView::selectedRow() const
{
    ensureSorted();
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ListView::setSelectedRow(int row)
{
    ensureSorted();
    QuietScope q(m_quiet);
    // Any out-of-range row, -1 included, clears the selection.
    if (row < 0 || row >= count()) {
        selectionModel()->clear();
        return;
    }
    // Column 0 is made current under the quiet scope, so currentChanged emits no
    // selectionChangedByUser.
    setCurrentIndex(m_model->index(row, 0));
    scrollTo(currentIndex());
}

void ListView::setSorted(bool on)
{
    m_sorted = on;
    if (on)
        applySort();
}

void ListView::setSortKey(int column)
{
    m_sortKey = column;
    if (m_sorted)
        applySort();
}

void ListView::setSortOrder(Qt::SortOrder order)
{
    m_sortOrder = order;
    if (m_sorted)
        applySort();
}

void ListView::toggleSort(int column)
{
    // For example, a list sorted ascending by column 2 turns descending when column 2 is toggled,
    // while toggling column 3 sorts it ascending.
    if (m_sorted && m_sortKey == column)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    m_sortKey = column;
    m_sorted = true;
    applySort();
}

void ListView::requestSort()
{
    // Only one queued sort exists at a time, so filling with many addItem calls in one pass costs
    // a single sort.
    if (!m_sorted || m_sortPending)
        return;
    m_sortPending = true;
    // The queued call runs once control returns to the event loop, after the filling code has
    // finished.
    QMetaObject::invokeMethod(
        this, [this] { ensureSorted(); }, Qt::QueuedConnection);
}

void ListView::ensureSorted() const
{
    if (!m_sortPending)
        return;
    m_sortPending = false;
    applySort();
}

void ListView::applySort() const
{
    m_sortPending = false;
    const int n = count();
    // order starts as 0..n-1 and ends as the old row index to put at each new position.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    // Texts compare as texts without regard to case, so a code 10 comes before 9.
    // Folding each text once keeps a sort of many rows quick.
    std::vector<QString> keys(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        keys[size_t(r)] = m_model->items[size_t(r)].texts.value(m_sortKey).toCaseFolded();
    // The stable sort keeps rows with equal texts in their present order, so sorting again never
    // shuffles ties.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = QStringView(keys[size_t(a)]).compare(QStringView(keys[size_t(b)]));
        // Descending flips the comparison, not the result, so ties keep their order in both
        // directions.
        return descending ? c > 0 : c < 0;
    });
    // If order is still 0..n-1 the rows are already in place, and the model is left untouched.
    if (std::is_sorted(order.begin(), order.end()))
        return;
    QuietScope q(m_quiet);
    m_model->reorder(order);
}

void ListView::autoSize(int column)
{
    // A column of -1 covers every column from 0 to columnCount() - 1; any other value covers just
    // that column.
    const int from = column < 0 ? 0 : column;
    const int to = column < 0 ? columnCount() - 1 : column;
    // The heading counts as well as the texts, as the list control sizes them.
    for (int c = from; c <= to; ++c)
        setColumnWidth(c, std::max(widestCellWidth(c), header()->sectionSizeHint(c)));
}

int ListView::widestCellWidth(int column)
{
    ensureSorted();
    // The widget is polished first, so the measuring uses its final style and font.
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Every row's text, not the first thousand the view would measure.
    return ui::widestCellWidth(*this, option, column, [this](int r) { return isRowHidden(r, rootIndex()); });
}

void ListView::keyboardSearch(const QString &search)
{
    keyboardSearchShown(this, [&] { QTreeView::keyboardSearch(search); });
}

QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    return moveCursorShown(this, action, [&] { return QTreeView::moveCursor(action, modifiers); });
}

void ListView::keyPressEvent(QKeyEvent *event)
{
    ensureSorted();
    // keyDown is emitted first; when the window takes the key, the list does nothing more with it.
    if (windowTookKey(event, [&] { emit keyDown(event); }))
        return;
    // Enter with no modifiers activates the selected row and is never passed on to the tree view,
    // even when no row is selected.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (selectedRow() >= 0)
            emit itemActivated(selectedRow());
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ListView::keyReleaseEvent(QKeyEvent *event)
{
    if (!windowTookKey(event, [&] { emit keyUp(event); }))
        QTreeView::keyReleaseEvent(event);
}

void ListView::mousePressEvent(QMouseEvent *event)
{
    ensureSorted();
    // A persistent index follows its row if the model changes while the base handler runs.
    const QPersistentModelIndex before = currentIndex();
    QTreeView::mousePressEvent(event);
    // A press that moved the current index, to another row or to another
    // column of the same row, has been told as a change already.
    const QModelIndex at = indexAt(event->position().toPoint());
    // For example, with row 2 current at column 0, a left click on row 2 column 0 emits
    // currentRowClicked(2); a click on row 2 column 1 moves the current cell and emits nothing
    // here.
    if (event->button() == Qt::LeftButton && before.isValid() && at.isValid() && at.row() == before.row() &&
        currentIndex() == before)
        emit currentRowClicked(before.row());
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click anywhere in the list acts on the selected row, as Enter does.
    QTreeView::mouseDoubleClickEvent(event);
    // The base handler runs first, so by now the first press has made the clicked row current.
    if (selectedRow() >= 0)
        emit itemActivated(selectedRow());
}

void ListView::focusInEvent(QFocusEvent *event)
{
    focusKeepingCurrent(this, m_quiet, [&] { QTreeView::focusInEvent(event); });
}

void ListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // Only moves made outside a quiet scope to a real row are reported; clearing to no row emits
    // nothing.
    if (m_quiet == 0 && current.isValid())
        emit selectionChangedByUser(current.row());
}

} // namespace qinv::ui
