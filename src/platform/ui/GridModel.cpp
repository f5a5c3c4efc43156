#include "platform/ui/GridModel.h"

#include <stdexcept>

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "platform/format/VbFormat.h"

namespace qinv::ui {

namespace {

QString plainText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        return QString::number(d, 'g', 15);
    }
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

} // namespace

QVariant &GridModel::Row::cellRef(int c)
{
    if (c < first) {
        cells.insert(0, qsizetype(first - c), QVariant());
        first = c;
    }
    const qsizetype i = qsizetype(c) - first;
    if (i >= cells.size())
        cells.resize(i + 1);
    return cells[i];
}

void GridModel::Row::cutAt(int count)
{
    const qsizetype keep = qMax<qsizetype>(0, qsizetype(count) - first);
    if (cells.size() > keep)
        cells.resize(keep);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::value(int r, int c) const
{
    return m_rows[size_t(r)].cell(c);
}

void GridModel::setValue(int r, int c, const QVariant &value)
{
    m_rows[size_t(r)].cellRef(c) = value;
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i);
}

QString GridModel::displayText(int r, int c) const
{
    const QVariant v = value(r, c);
    const Column &col = m_columns[size_t(c)];
    if (col.checkBox)
        return {};
    const Row &rw = m_rows[size_t(r)];
    const QString &pattern = rw.styles && size_t(c) < rw.styles->size() && !(*rw.styles)[size_t(c)].format.isEmpty()
                                 ? (*rw.styles)[size_t(c)].format
                                 : col.format;
    if (pattern.isEmpty() || !v.isValid() || v.isNull())
        return plainText(v);
    try {
        return format::VbFormat(v, pattern);
    } catch (const std::overflow_error &) {
        // A number beyond the dates under a date pattern: the cell is painted, not formatted by a
        // step that could show the error, so it shows the number as it is.
        return plainText(v);
    }
}

GridModel::CellStyle GridModel::style(int r, int c) const
{
    const Row &rw = m_rows[size_t(r)];
    if (!rw.styles || size_t(c) >= rw.styles->size())
        return {};
    return (*rw.styles)[size_t(c)];
}

GridModel::CellStyle &GridModel::styleRef(int r, int c)
{
    Row &rw = m_rows[size_t(r)];
    if (!rw.styles)
        rw.styles = std::make_unique<std::vector<CellStyle>>();
    if (rw.styles->size() <= size_t(c))
        rw.styles->resize(m_columns.size() > size_t(c) ? m_columns.size() : size_t(c) + 1);
    return (*rw.styles)[size_t(c)];
}

void GridModel::styleChanged(int r, int fromCol, int toCol)
{
    emit dataChanged(index(r, fromCol), index(r, toCol));
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row();
    const int c = index.column();
    const Column &col = m_columns[size_t(c)];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(r, c);
    case Qt::EditRole:
        return col.checkBox ? QVariant() : QVariant(plainText(value(r, c)));
    case Qt::CheckStateRole:
        if (!col.checkBox)
            return {};
        return value(r, c).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        if (col.alignment)
            return QVariant::fromValue(col.alignment | Qt::AlignVCenter);
        const bool right = col.type == Type::Number || (col.type == Type::Text && format::HoldsNumber(value(r, c)));
        return QVariant::fromValue((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
        const CellStyle s = style(r, c);
        if (s.back.isValid())
            return s.back;
        if (c < m_fixedCols)
            return QApplication::palette().color(QPalette::Button);
        return {};
    }
    case Qt::ForegroundRole: {
        const CellStyle s = style(r, c);
        return s.fore.isValid() ? QVariant(s.fore) : QVariant();
    }
    case Qt::FontRole: {
        if (!style(r, c).bold)
            return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].heading;
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() < m_fixedCols)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Column &col = m_columns[size_t(index.column())];
    const bool editable = m_editable && col.editable && m_rows[size_t(index.row())].subtotalGroup == Row::NotSubtotal;
    if (col.checkBox) {
        if (editable)
            f |= Qt::ItemIsUserCheckable;
    } else if (editable) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

void GridModel::setColumnCount(int count)
{
    const int old = columnCount();
    if (count == old)
        return;
    beginResetModel();
    m_columns.resize(size_t(count));
    for (Row &r : m_rows)
        r.cutAt(count);
    endResetModel();
}

void GridModel::setRowCount(int count)
{
    const int old = rowCount();
    if (count < old) {
        beginRemoveRows({}, count, old - 1);
        m_rows.resize(size_t(count));
        endRemoveRows();
    } else if (count > old) {
        beginInsertRows({}, old, count - 1);
        m_rows.resize(size_t(count));
        endInsertRows();
    }
}

void GridModel::reset(const QStringList &headings, std::vector<QVariantList> rows, int firstCol)
{
    beginResetModel();
    const size_t cols = size_t(firstCol + headings.size());
    m_columns.assign(cols, Column{});
    for (int i = 0; i < headings.size(); ++i)
        m_columns[size_t(firstCol + i)].heading = headings[i];
    fillRows(std::move(rows), firstCol);
    endResetModel();
}

void GridModel::replaceRows(std::vector<QVariantList> rows, int firstCol)
{
    // Removed and inserted rather than reset, so the view keeps its columns'
    // widths and hidden state; still one signal each however many rows.
    setRowCount(0);
    if (rows.empty())
        return;
    beginInsertRows({}, 0, int(rows.size()) - 1);
    fillRows(std::move(rows), firstCol);
    endInsertRows();
}

// Each row's list is taken as it is (no value is copied): the model's columns
// map onto it from `firstCol`, and values past the last column are dropped.
void GridModel::fillRows(std::vector<QVariantList> &&rows, int firstCol)
{
    const int cols = int(m_columns.size());
    m_rows.clear();
    m_rows.resize(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        Row &row = m_rows[r];
        row.first = firstCol;
        row.cells = std::move(rows[r]);
        row.cutAt(cols);
    }
}

int GridModel::appendRow(QVariantList cells)
{
    const int at = rowCount();
    Row row;
    row.cells = std::move(cells);
    row.cutAt(columnCount());
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
    return at;
}

void GridModel::insertRowAt(int at, Row row)
{
    row.cutAt(columnCount());
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, std::move(row));
    endInsertRows();
}

void GridModel::removeRowAt(int r)
{
    beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    endRemoveRows();
}

} // namespace qinv::ui
