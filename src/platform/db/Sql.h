#pragma once

#include <QString>

namespace qinv::db {

// A text value as a T-SQL literal: between single quotes, every quote inside
// doubled, and without any NUL (U+0000), at which the driver would cut the
// statement. Every text that reaches a statement goes through here, so typed
// text can never end the literal early.
QString sqlText(const QString &value);
// Numbers are written from numeric values: the decimal text, "-" for negatives,
// "." as the decimal point, no exponent, no group separators; a double with at
// most 15 significant digits and no trailing zeros.
QString sqlNum(qint64 value);
QString sqlNum(int value);
QString sqlNum(double value);

// Builds "EXEC proc @A='x', @B=1" one parameter at a time. The head ("EXEC
// vekGetMenu", "Exec vekGetUsuarios") and the separator (", " or ",") are the
// caller's, because the server's statements are matched as they always were sent.
class Exec {
public:
    explicit Exec(const QString &head, const QString &separator = QStringLiteral(", "));
    Exec &text(const QString &name, const QString &value); // @NAME='value'
    Exec &num(const QString &name, qint64 value);          // @NAME=12
    Exec &num(const QString &name, int value) { return num(name, qint64(value)); }
    Exec &num(const QString &name, double value); // @NAME=12.5
    Exec &null(const QString &name);              // @NAME=NULL
    QString str() const { return m_text; }
    operator QString() const { return m_text; }

private:
    Exec &add(const QString &name, const QString &literal);
    QString m_text;
    QString m_separator;
    bool m_first = true;
};

} // namespace qinv::db
