#pragma once

#include <QString>

#include <functional>

namespace qinv {

namespace db {
class Recordset;
}

// The two ways the catalog procedures answer a write, and what the catalog
// windows share around them.

// A refusal or a bad entry in a catalog window: the text in a box titled
// "ERROR" with the information icon.
void ShowCatalogError(const QString &text);

// The ERRNUM/ERRDESC answer: ERRNUM 0 is success. Any other value, Null
// included, is a refusal: ERRDESC is shown with ShowCatalogError and false
// comes back, so the caller leaves its window as it was.
bool AcceptedErrNum(const db::Recordset &answer);

// The "Error" answer: an empty (or Null) text is success; any other text is
// shown with ShowError and false comes back.
bool AcceptedError(const db::Recordset &answer);

// The read of one record by an edit window: runs the statement that `sql`
// builds (a key that cannot be sent fails there) and hands the answer
// to `fill` while it stands on its row. An answer without a row (a record
// deleted since its list was read) shows "EL REGISTRO SELECCIONADO NO
// EXISTE"; a failing statement shows its error. True when `fill` ran to its
// end; the window closes otherwise.
bool ReadRecord(const std::function<QString()> &sql, const std::function<void(const db::Recordset &)> &fill);

// A record key that the list or the server gave as text, as the bare number
// the statements carry. Raises std::runtime_error when it is not a whole
// number, so a statement never receives it unchecked.
qint64 CatalogKey(const QString &text);
// The same key sent as its text stands (a key typed as 007 stays 007); raises
// std::runtime_error unless the text is digits only.
QString BareKey(const QString &text);

// The quick-add of the presentation edit window: when the window that opened
// a catalog edit window (gCallerForm, the very instance, which need not be
// the shared one) is named "frmCat_ArticulosPresentacionesData", the new
// record's key (answer column `keyColumn`) and its DESCRIPCION are written
// into that window's boxes `codeBox` and `textBox`, and true comes back; the
// edit window then closes without asking for another record. Any other
// caller gets nothing written and false.
bool WriteBackToPresentation(const db::Recordset &answer, const QString &keyColumn, const QString &codeBox,
                             const QString &textBox);

} // namespace qinv
