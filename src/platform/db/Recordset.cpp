/*
 * Each Field pairs one value of the current row with its column name, and its typed reads turn the
 * QVariant into the wanted C++ type, raising DbError with the column's name when the value is Null
 * or cannot be read that way. A Recordset holds every row of an answer together with a cursor.
 * field() finds the column, case-insensitively when given by name, and wraps the current row's
 * value in a Field, so callers test eof() before reading and call moveNext() to advance.
 */
#include "platform/db/Recordset.h"

#include "platform/db/DbError.h"

#include <cmath>

namespace qinv::db {

namespace {
// Used only for the error message of toInt(), to name the stored type that could not be read as a
// number.
QString typeName(const QVariant &v) { return QString::fromLatin1(v.typeName()); }
} // namespace

void Field::raiseNull() const
{
    // Shared by every typed read, so all of them report a Null with the same message naming the
    // column.
    throw DbError(QStringLiteral("La columna %1 no tiene valor (Null).").arg(m_name));
}

QString Field::toText() const
{
    if (isNull())
        raiseNull();
    switch (m_value.typeId()) {
    case QMetaType::Double: {
        // The shortest text that reads back as the same number, as the server's
        // numbers are shown ("12.5", not "12.500000").
        const double d = m_value.toDouble();
        // A whole value such as 12.0 gives "12", while 12.5 gives "12.5". The 1e15 bound keeps the
        // qint64 conversion exact.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDateTime:
        // A fixed pattern with a space between date and time, and no zone or milliseconds.
        return m_value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return m_value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return m_value.toString();
    }
}

qint64 Field::toInt() const
{
    if (isNull())
        raiseNull();
    bool ok = false;
    if (m_value.typeId() == QMetaType::Double)
        return qint64(std::llround(m_value.toDouble()));
    if (m_value.typeId() == QMetaType::QString) {
        const QString t = m_value.toString().trimmed();
        // Text is tried as a whole number first and then as a decimal: " 12 " gives 12, "12.6"
        // gives 13, and anything else raises DbError.
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return v;
        const double d = t.toDouble(&ok);
        if (ok)
            return qint64(std::llround(d));
        throw DbError(QStringLiteral("La columna %1 no es un número: %2").arg(m_name, t));
    }
    // Any other type goes through QVariant's own conversion, which fails for values that have no
    // numeric form.
    const qint64 v = m_value.toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("La columna %1 no es un número (%2).").arg(m_name, typeName(m_value)));
    return v;
}

double Field::toDouble() const
{
    if (isNull())
        raiseNull();
    bool ok = false;
    const double v = m_value.typeId() == QMetaType::QString ? m_value.toString().trimmed().toDouble(&ok)
                                                              : m_value.toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("La columna %1 no es un número: %2").arg(m_name, m_value.toString()));
    return v;
}

bool Field::toBool() const
{
    if (isNull())
        raiseNull();
    if (m_value.typeId() == QMetaType::QString) {
        const QString t = m_value.toString().trimmed();
        // Only empty text, "0" and "false" in any case read as false, so "no" or "N" read as true.
        return !(t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
    }
    return m_value.toBool();
}

QDateTime Field::toDateTime() const
{
    if (isNull())
        raiseNull();
    // QVariant's conversion is tried first. Only an unreadable text then tries the patterns, cut
    // to each pattern's length (23, 19 or 10 characters), so further fractional digits or trailing
    // text are dropped.
    QDateTime dt = m_value.toDateTime();
    if (!dt.isValid() && m_value.typeId() == QMetaType::QString) {
        const QString t = m_value.toString().trimmed();
        for (const char *format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
            dt = QDateTime::fromString(t.left(int(qstrlen(format))), QLatin1String(format));
            if (dt.isValid())
                break;
        }
    }
    if (!dt.isValid())
        throw DbError(QStringLiteral("La columna %1 no es una fecha: %2").arg(m_name, m_value.toString()));
    return dt;
}

QByteArray Field::toBytes() const
{
    if (isNull())
        raiseNull();
    return m_value.toByteArray();
}

Recordset::Recordset(QStringList columns, std::vector<QVariantList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

int Recordset::columnIndex(const QString &name) const
{
    // With repeated names, the first column wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::requiredColumn(const QString &name) const
{
    const int column = columnIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("La respuesta no tiene la columna %1.").arg(name));
    return column;
}

Field Recordset::field(const QString &name) const { return field(requiredColumn(name)); }

Field Recordset::field(int column) const
{
    if (column < 0 || column >= columnCount())
        throw DbError(QStringLiteral("La respuesta no tiene la columna %1.").arg(column));
    if (eof())
        throw DbError(QStringLiteral("La respuesta no tiene filas: no se puede leer %1.").arg(m_columns[column]));
    const QVariantList &row = m_rows[size_t(m_pos)];
    // A row shorter than the column list gives a Null for its missing columns.
    return Field(m_columns[column], column < row.size() ? row[column] : QVariant());
}

} // namespace qinv::db
