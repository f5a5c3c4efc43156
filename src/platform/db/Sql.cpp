#include "platform/db/Sql.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qinv::db {

QString sqlText(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : value) {
        // The driver ends the statement at a NUL: whatever followed would be
        // lost, and the literal with it. It never goes.
        if (c.isNull())
            continue;
        out += c;
        if (c == QLatin1Char('\''))
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString sqlNum(qint64 value)
{
    return QString::number(value);
}
QString sqlNum(int value)
{
    return QString::number(value);
}

QString sqlNum(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    // Numbers go out as the program always wrote them: fifteen significant
    // digits (a double holds no more that are sure), no trailing zeros, and the
    // point placed by hand so that neither a tiny nor a huge value gets an exponent.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    QString digits = QLatin1Char(buf[0]) + QString::fromLatin1(buf + 2, 14);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    const int whole = exponent + 1; // digits before the decimal point
    QString out;
    if (value < 0)
        out += QLatin1Char('-');
    if (whole <= 0)
        out += QStringLiteral("0.") + QString(-whole, QLatin1Char('0')) + digits;
    else if (whole >= digits.size())
        out += digits + QString(whole - digits.size(), QLatin1Char('0'));
    else
        out += digits.left(whole) + QLatin1Char('.') + digits.mid(whole);
    return out;
}

Exec::Exec(const QString &head, const QString &separator) : m_text(head), m_separator(separator) {}

Exec &Exec::add(const QString &name, const QString &literal)
{
    m_text += m_first ? QStringLiteral(" ") : m_separator;
    m_first = false;
    m_text += QLatin1Char('@') + name + QLatin1Char('=') + literal;
    return *this;
}

Exec &Exec::text(const QString &name, const QString &value)
{
    return add(name, sqlText(value));
}
Exec &Exec::num(const QString &name, qint64 value)
{
    return add(name, sqlNum(value));
}
Exec &Exec::num(const QString &name, double value)
{
    return add(name, sqlNum(value));
}
Exec &Exec::null(const QString &name)
{
    return add(name, QStringLiteral("NULL"));
}

} // namespace qinv::db
