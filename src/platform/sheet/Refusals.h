#pragma once

#include <QLoggingCategory>
#include <QString>

// How the program refuses a workbook, in one place: the sentences the user is shown, and the log where the
// libraries' own words go.
namespace qinv::sheet::detail {

Q_DECLARE_LOGGING_CATEGORY(lcSheet)

// "El libro de Excel está dañado: <file> (<what>)"; with a part named, "(<what>, en <part>)".
[[noreturn]] void damagedWorkbook(const QString &path, const QString &what, const QString &part = QString());
// "El libro de Excel <file> es demasiado grande para leerlo: <what>".
[[noreturn]] void workbookTooLarge(const QString &path, const QString &what);
// The same, for one part that holds more than the program reads: "su parte <part> tiene más de <bound> <what>".
[[noreturn]] void partTooLarge(const QString &path, const QString &part, qint64 bound, const QString &what);
// "El libro de Excel está protegido con contraseña: <file>".
[[noreturn]] void passwordProtected(const QString &path);
// What a part that declares a document type carries, for the end of the sentence of a damaged workbook: the
// format has none, and refusing one shuts out the entities it could declare.
QString doctypeDeclaration();
// "No se puede guardar el libro <file>: <why>"; without a reason, the sentence ends at the file.
[[noreturn]] void cannotSave(const QString &path, const QString &why = QString());
// A bound as the program shows its numbers: "10,000".
QString counted(qint64 bound);

} // namespace qinv::sheet::detail
