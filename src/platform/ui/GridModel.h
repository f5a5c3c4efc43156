#pragma once

#include <QColor>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewSupport.h"

namespace qinv::ui {

// The data behind a Grid: one vector of values per row, styles only for the
// rows that have any. Model rows are the grid's data rows; model columns are
// all grid columns, the fixed one included.
class GridModel final : public SortableTableModel {
    Q_OBJECT
public:
    enum class Type { Text, Number, Date, Boolean };

    struct Column {
        QString key;
        QString heading;
        QString format;
        Type type = Type::Text;
        Qt::Alignment alignment; // empty: numbers right, the rest left
        bool checkBox = false;
        bool editable = false;
        std::function<int(int)> keyFilter;
    };
    struct CellStyle {
        QColor back;
        QColor fore;
        bool bold = false;
        QString format; // overrides the column's (totals)
    };
    // A row's values from column `first` on; columns outside them are empty.
    // A row bound from an answer that the grid alone holds is kept packed: its
    // values side by side in the model's packed store, a few bytes each (a
    // value kept as a QVariant takes 32 bytes and its text a block of its
    // own), until one of them is written. A row the grid shares with an answer
    // its caller keeps stays that answer's own list, copied only when written.
    // Either way the fixed column before the values takes no room.
    struct Row {
        QVariantList cells;
        const std::byte *packed = nullptr; // in the model's packed store; `cells` is empty then
        std::unique_ptr<std::vector<CellStyle>> styles;
        int first = 0;
        int subtotalGroup = NotSubtotal; // the group column of a total row
        static constexpr int NotSubtotal = -2;

        QVariant cell(int c) const;
        // The stored value of column `c`, made room for.
        QVariant &cellRef(int c);
        // Keeps the values of columns before `count` only.
        void cutAt(int count);

    private:
        void unpack();
    };

    explicit GridModel(QObject *parent = nullptr) : SortableTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setFixedCols(int cols) { m_fixedCols = cols; }
    void setEditable(bool on) { m_editable = on; }

    void setColumnCount(int count);
    void setRowCount(int count);
    Column &column(int col) { return m_columns[size_t(col)]; }
    const Column &column(int col) const { return m_columns[size_t(col)]; }
    Row &row(int r) { return m_rows[size_t(r)]; }
    const Row &row(int r) const { return m_rows[size_t(r)]; }

    // Replaces everything: headings and rows. Values are placed from column `firstCol`.
    // The rows given by value are taken over: pass them moved when done with them.
    void reset(const QStringList &headings, std::vector<QVariantList> rows, int firstCol);
    // Every row replaced, the columns kept; cells from `firstCol` on.
    void replaceRows(std::vector<QVariantList> rows, int firstCol);
    int appendRow(QVariantList cells);
    void insertRowAt(int at, Row row);
    void removeRowAt(int r);

    QVariant value(int r, int c) const;
    void setValue(int r, int c, const QVariant &value);
    QString displayText(int r, int c) const;
    CellStyle style(int r, int c) const;
    CellStyle &styleRef(int r, int c);
    void styleChanged(int r, int fromCol, int toCol);
    // Rows in a new order: `order[i]` is the old index of the new row i.
    void reorder(const std::vector<int> &order) { reorderRows(m_rows, order); }

private:
    // Room for packed rows in large blocks, so that a packed row costs no
    // allocation of its own; given up when every row is replaced or removed.
    class PackedStore {
    public:
        std::byte *place(size_t size, size_t blockHint);
        void clear();

    private:
        std::vector<std::unique_ptr<std::byte[]>> m_blocks;
        std::byte *m_next = nullptr;
        size_t m_left = 0;
    };

    void fillRows(std::vector<QVariantList> &&rows, int firstCol);

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    PackedStore m_packed;
    int m_fixedCols = 0;
    bool m_editable = false;
};

} // namespace qinv::ui
