#pragma once

#include <QStringList>
#include <QTreeView>

#include <functional>
#include <vector>

#include "platform/ui/ViewSupport.h"

namespace qinv::ui {

// The rows of a report-style list: the item text, its sub-items, a hidden key
// and a check mark.
class ListModel final : public SortableTableModel {
    Q_OBJECT
public:
    struct Item {
        QStringList texts; // texts[0] is the item, texts[n] sub-item n
        QString key;
        QString tag;
        bool checked = false;
    };
    struct Column {
        QString title;
        QString tag;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    explicit ListModel(QObject *parent = nullptr) : SortableTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    std::vector<Column> columns;
    std::vector<Item> items;
    bool checkBoxes = false;
    // Set while the user ticks a box; the list turns it into its signal.
    std::function<void(int, bool)> onUserCheck;

    void beginChange() { beginResetModel(); }
    void endChange() { endResetModel(); }
    void rowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }
    void headersChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }
    void reorder(const std::vector<int> &order) { reorderRows(items, order); }

private:
    friend class ListView;
};

// A report-style list view: rows of an item text and sub-items numbered from 1,
// a hidden key per row, a Tag per column, optional check boxes, and sorting by
// the text of a column. Filling it never fires the signals meant for the user.
class ListView final : public QTreeView {
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);

    // Columns; widths in twips.
    int addColumn(const QString &title, int widthTwips = 1440, Qt::Alignment alignment = Qt::AlignLeft);
    void clearColumns();
    int columnCount() const { return int(m_model->columns.size()); }
    QString columnTitle(int column) const;
    void setColumnTitle(int column, const QString &title);
    QString columnTag(int column) const;
    void setColumnTag(int column, const QString &tag);
    void setColumnWidthTwips(int column, int twips);
    int columnWidthTwips(int column) const;

    // Rows.
    void clear();
    // Appends an item; returns its row (0-based).
    int addItem(const QString &text, const QString &key = {});
    // Appends many rows at once: each row's cells are the item text and its sub-items.
    void addItems(const std::vector<QStringList> &rows, const QStringList &keys = {});
    // The same, then the first row is selected when the list has any: how the
    // lists read from the server have always come up.
    void addItemsSelectingFirst(const std::vector<QStringList> &rows, const QStringList &keys = {});
    void removeItem(int row);
    int count() const { return int(m_model->items.size()); }
    QString text(int row) const { return subItem(row, 0); }
    void setText(int row, const QString &text) { setSubItem(row, 0, text); }
    // Sub-item `n` from 1 (0 is the item's own text).
    QString subItem(int row, int n) const;
    void setSubItem(int row, int n, const QString &text);
    QString key(int row) const;
    void setKey(int row, const QString &key);
    QString itemTag(int row) const;
    void setItemTag(int row, const QString &tag);
    // The row whose key is `key`, or -1.
    int findKey(const QString &key) const;

    // Check boxes on the first column.
    void setCheckBoxes(bool on);
    bool checked(int row) const;
    void setChecked(int row, bool on);
    // Replaces every row by `rows`, the rows at `ticked` with their box ticked:
    // a check list read whole from the server.
    void fillChecked(const std::vector<QStringList> &rows, const std::vector<int> &ticked);

    // The selected row, or -1.
    int selectedRow() const;
    void setSelectedRow(int row);

    // Sorting by the texts of one column, compared as text.
    void setSorted(bool on);
    bool isSorted() const { return m_sorted; }
    void setSortKey(int column);
    int sortKey() const { return m_sortKey; }
    void setSortOrder(Qt::SortOrder order);
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Sorts by `column`: ascending, or reversed when already sorted by it.
    void toggleSort(int column);

    // Columns sized to their widest text, one column or all (-1).
    void autoSize(int column = -1);
    // The width the widest cell of `column` asks for, over every row.
    int widestCellWidth(int column);

    ListModel *listModel() const { return m_model; }

    // A typed key finds a row by the first column the user sees, whether a
    // row is current or not.
    void keyboardSearch(const QString &search) override;

signals:
    // User actions only.
    void itemActivated(int row); // Enter or double-click on a row
    void selectionChangedByUser(int row);
    // A click on the row that was current already that leaves the current
    // cell as it was: a list whose row is made current by filling it still
    // loads on a click, and a click that moves the current cell, even within
    // its row, is told once, by selectionChangedByUser.
    void currentRowClicked(int row);
    void itemCheckedByUser(int row, bool checked);
    void headerClicked(int column, const QString &title);
    // Keys reaching the list; a slot that accepts the event keeps the list from handling it.
    void keyDown(QKeyEvent *event);
    void keyUp(QKeyEvent *event);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void applySort() const;
    // Rows added to a sorted list are put in order on the next read, so that
    // filling stays linear and a row number returned by addItem stays valid
    // while the row is being filled.
    void ensureSorted() const;
    void requestSort();
    ListModel::Item &item(int row) { return m_model->items[size_t(row)]; }

    ListModel *m_model;
    bool m_sorted = false;
    int m_sortKey = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    mutable int m_quiet = 0;
    mutable bool m_sortPending = false;
};

} // namespace qinv::ui
