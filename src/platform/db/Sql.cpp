#include "platform/db/Sql.h"

#include <cmath>

namespace qinv::db {

QString sqlText(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : value) {
        out += c;
        if (c == QLatin1Char('\''))
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString sqlNum(qint64 value) { return QString::number(value); }
QString sqlNum(int value) { return QString::number(value); }

QString sqlNum(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString t = QString::number(value, 'f', 10);
    // Trailing zeros say nothing; 12.5000000000 is sent as 12.5, 3.0 as 3.
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

Exec::Exec(const QString &head, const QString &separator) : m_text(head), m_separator(separator) {}

Exec &Exec::add(const QString &name, const QString &literal)
{
    m_text += m_first ? QStringLiteral(" ") : m_separator;
    m_first = false;
    m_text += QLatin1Char('@') + name + QLatin1Char('=') + literal;
    return *this;
}

Exec &Exec::text(const QString &name, const QString &value) { return add(name, sqlText(value)); }
Exec &Exec::num(const QString &name, qint64 value) { return add(name, sqlNum(value)); }
Exec &Exec::num(const QString &name, double value) { return add(name, sqlNum(value)); }
Exec &Exec::null(const QString &name) { return add(name, QStringLiteral("NULL")); }

} // namespace qinv::db
