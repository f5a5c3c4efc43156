#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace qinv::db {

class Recordset;

// One value of the current row. A Null is an invalid QVariant. The typed reads
// raise DbError for a Null; the `...Or` reads give the default instead.
class Field {
public:
    Field(QString name, QVariant value) : m_name(std::move(name)), m_value(std::move(value)) {}

    const QString &name() const { return m_name; }
    const QVariant &value() const { return m_value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }

    QString toText() const;       // text form, as the answer gives it
    qint64 toInt() const;         // whole numbers; a text holding a number is accepted
    double toDouble() const;
    bool toBool() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;

    QString textOr(const QString &fallback) const { return isNull() ? fallback : toText(); }
    qint64 intOr(qint64 fallback) const { return isNull() ? fallback : toInt(); }
    double doubleOr(double fallback) const { return isNull() ? fallback : toDouble(); }

private:
    [[noreturn]] void raiseNull() const;
    QString m_name;
    QVariant m_value;
};

// All rows of an answer, fetched at once (a static, read-only result). Columns
// are found by name without regard to case.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, std::vector<QVariantList> rows);

    const QStringList &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    // Index of a column, or -1.
    int columnIndex(const QString &name) const;
    bool hasColumn(const QString &name) const { return columnIndex(name) >= 0; }
    // Index of a column the caller cannot do without; DbError naming it when absent.
    int requiredColumn(const QString &name) const;

    int recordCount() const { return int(m_rows.size()); }
    bool eof() const { return m_pos >= recordCount(); }
    void moveNext() { ++m_pos; }
    void moveFirst() { m_pos = 0; }
    int position() const { return m_pos; }

    // The field of the current row; raises DbError when the column is missing
    // or there is no current row.
    Field field(const QString &name) const;
    Field operator[](const QString &name) const { return field(name); }
    Field field(int column) const;

    // Direct access for binding whole answers to models.
    const std::vector<QVariantList> &rows() const { return m_rows; }
    std::vector<QVariantList> takeRows() { return std::move(m_rows); }

private:
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    int m_pos = 0;
};

} // namespace qinv::db
