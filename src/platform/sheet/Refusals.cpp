/*
 * Builds the Spanish sentences shown when a workbook is refused and throws each one as a
 * SheetError, so none of the refusal functions returns. Paths are shown with the platform's native
 * separators.
 */
#include "platform/sheet/Refusals.h"

#include <QDir>

#include "platform/format/VbFormat.h"
#include "platform/sheet/SheetError.h"

namespace qinv::sheet::detail {

Q_LOGGING_CATEGORY(lcSheet, "qinv.sheet")

void damagedWorkbook(const QString &path, const QString &what, const QString &part)
{
    // With no part named, the parentheses hold the reason alone.
    const QString where = part.isEmpty() ? what : QStringLiteral("%1, en %2").arg(what, part);
    throw SheetError(
        QStringLiteral("El libro de Excel está dañado: %1 (%2)").arg(QDir::toNativeSeparators(path), where));
}

void workbookTooLarge(const QString &path, const QString &what)
{
    throw SheetError(QStringLiteral("El libro de Excel %1 es demasiado grande para leerlo: %2")
                         .arg(QDir::toNativeSeparators(path), what));
}

void partTooLarge(const QString &path, const QString &part, qint64 bound, const QString &what)
{
    // The bound is formatted with counted and the sentence ends in workbookTooLarge's message.
    workbookTooLarge(path, QStringLiteral("su parte %1 tiene más de %2 %3").arg(part, counted(bound), what));
}

void passwordProtected(const QString &path)
{
    throw SheetError(
        QStringLiteral("El libro de Excel está protegido con contraseña: %1").arg(QDir::toNativeSeparators(path)));
}

QString doctypeDeclaration()
{
    return QStringLiteral("una declaración de tipo de documento, que un libro no lleva");
}

void cannotSave(const QString &path, const QString &why)
{
    const QString file = QDir::toNativeSeparators(path);
    // An empty reason drops the colon, and the sentence ends at the file.
    throw SheetError(why.isEmpty() ? QStringLiteral("No se puede guardar el libro %1").arg(file)
                                   : QStringLiteral("No se puede guardar el libro %1: %2").arg(file, why));
}

QString counted(qint64 bound)
{
    // The bound is passed as a double, which holds any integer up to 2^53 exactly.
    return format::VbFormat(double(bound), QStringLiteral("##,##0"));
}

} // namespace qinv::sheet::detail
