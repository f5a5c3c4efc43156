#pragma once

#include <QDate>
#include <QString>

// The installation's own data (table SYSDATA) and its settings (table
// Parametros), read into the session values.
namespace qinv {

// Loads the installation data once, right after the login has accepted the
// user: the gSys values, the company logo into the shared picture list, the
// central connection, the user-list statement, the user's last-login stamp and
// the code structure StrucAP. Raises on an empty SYSDATA, a missing column and
// a Null in NOMCORP, MEDIDABASE, IVA, MONEDA_VENTA or LOGO_INDEX.
void LoadSystemData();

// The value of one setting; a missing setting and a Null value both read "".
QString GetParameter(const QString &name);

// True when docDate lies in an open month. A date before the first open month
// (MES, ANO of SYSDATA) is refused with the program's box and gives false.
bool CheckOpenPeriod(const QDate &docDate);

// The electronic-invoice settings, read again before each certification.
// Raises when DEBUG of the section FEL is not a whole number.
void LoadFelSettings();

} // namespace qinv
