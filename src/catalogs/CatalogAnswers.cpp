/*
 * Collects the helpers that catalog windows share. Two functions check a write's answer in its two
 * forms, and one reads a single record and reports a missing row. Two key functions throw before a
 * statement is built from bad text. One writes a new record's key and description back into the
 * presentation window, finding its boxes by object name.
 */
#include "catalogs/CatalogAnswers.h"

#include <algorithm>
#include <stdexcept>

#include <QLineEdit>

#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

const QString presentationWindow = QStringLiteral("frmCat_ArticulosPresentacionesData");

// A missing control throws std::runtime_error naming the window and the control, rather than
// returning null.
QLineEdit &boxOf(QWidget &window, const QString &name)
{
    auto *box = window.findChild<QLineEdit *>(name);
    if (!box)
        throw std::runtime_error(
            QStringLiteral("La ventana %1 no tiene el control %2.").arg(window.objectName(), name).toStdString());
    return *box;
}

} // namespace

void ShowCatalogError(const QString &text)
{
    ui::dialogs().message(text, QStringLiteral("ERROR"), ui::Icon::Information, ui::Buttons::Ok);
}

bool AcceptedErrNum(const db::Recordset &answer)
{
    const db::Field number = answer[QStringLiteral("ERRNUM")];
    // Null is tested first, so a Null ERRNUM is never read as zero and is always a refusal.
    if (!number.isNull() && number.toDouble() == 0)
        return true;
    ShowCatalogError(answer[QStringLiteral("ERRDESC")].textOr(QString()));
    return false;
}

bool AcceptedError(const db::Recordset &answer)
{
    const QString error = answer[QStringLiteral("Error")].textOr(QString());
    if (error.isEmpty())
        return true;
    ShowError(error);
    return false;
}

bool ReadRecord(const std::function<QString()> &sql, const std::function<void(const db::Recordset &)> &fill)
{
    bool missing = false;
    // Guarded gives false when sql() or fill throws; missing is set only once the statement has
    // run.
    const bool ran = Guarded([&] {
        const db::Recordset rs = RunSql(sql());
        missing = rs.eof();
        if (!missing)
            fill(rs);
    });
    // The "no existe" message needs a statement that ran, so a failure shows only its own error.
    if (ran && missing)
        ShowError(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    return ran && !missing;
}

qint64 CatalogKey(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are trimmed and a sign is allowed: " 42 " gives 42, while "4.2", "" and
    // "abc" throw.
    const qint64 key = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("La clave \"%1\" no es un número.").arg(text).toStdString());
    return key;
}

QString BareKey(const QString &text)
{
    // Unlike CatalogKey there is no trimming or sign, so " 7", "-7" and an empty text all throw.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digits)
        throw std::runtime_error(QStringLiteral("La clave \"%1\" no es un número.").arg(text).toStdString());
    return text;
}

bool WriteBackToPresentation(const db::Recordset &answer, const QString &keyColumn, const QString &codeBox,
                             const QString &textBox)
{
    QWidget *caller = gHand.gCallerForm.data();
    if (!caller || caller->objectName() != presentationWindow)
        return false;
    // Both values are read before either box changes, so a short answer writes nothing.
    const QString key = answer[keyColumn].toText();
    const QString description = answer[QStringLiteral("DESCRIPCION")].textOr(QString());
    // Both boxes are found before either one is written, so a missing box throws with nothing
    // changed.
    QLineEdit &code = boxOf(*caller, codeBox);
    QLineEdit &text = boxOf(*caller, textBox);
    code.setText(key);
    text.setText(description);
    return true;
}

} // namespace qinv
