/*
 * Turns the answer row of a storing statement into an optional refusal text, and has RunWrite show
 * that text and report failure. Error is checked before ERRNUM.
 */
#include "invoicing/WriteRefusal.h"

#include "platform/db/Recordset.h"
#include "shell/Database.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

bool isNumber(const QString &text)
{
    bool ok = false;
    // A code such as "12.5" does not parse as an integer, so it is shown as text rather than
    // looked up in ERRDESC.
    text.toLongLong(&ok);
    return ok;
}

// ERRDESC when the answer explains the number, else the number itself.
QString described(const db::Recordset &answer, const QString &number)
{
    const QString desc = answer.hasColumn(QStringLiteral("ERRDESC"))
                             ? answer[QStringLiteral("ERRDESC")].textOr(QString()).trimmed()
                             : QString();
    return desc.isEmpty() ? number : desc;
}

} // namespace

std::optional<QString> WriteRefusal(const db::Recordset &answer)
{
    if (answer.eof())
        return std::nullopt;
    if (answer.hasColumn(QStringLiteral("Error"))) {
        const QString error = answer[QStringLiteral("Error")].textOr(QString()).trimmed();
        // An empty value or "0" refuses nothing. Error "1205" gives ERRDESC when that column is
        // non-empty, else "1205". Error "sin saldo" is returned as it stands.
        if (!error.isEmpty() && error != QLatin1String("0"))
            return isNumber(error) ? described(answer, error) : error;
    }
    if (answer.hasColumn(QStringLiteral("ERRNUM"))) {
        const QString number = answer[QStringLiteral("ERRNUM")].textOr(QString()).trimmed();
        if (!number.isEmpty() && number != QLatin1String("0"))
            return described(answer, number);
    }
    return std::nullopt;
}

bool RunWrite(const QString &sql)
{
    // The refusal is shown to the user before false comes back.
    if (const auto refusal = WriteRefusal(RunSql(sql))) {
        ShowError(*refusal);
        return false;
    }
    return true;
}

} // namespace qinv
