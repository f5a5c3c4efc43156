#pragma once

#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

#include "counts/CiclicoSql.h"

// The day-state rule of cycle counts: what each action on a counting day
// does for the state the server gives the day.
namespace qinv::ciclico {

// The client's own state when no day is selected; nothing is asked then.
inline const QString NoDay = QStringLiteral("0");

// "0" without a day, else the `Estado` the server gives it ("" when it gives
// none). A failing statement reaches the caller.
QString GetDayState(const std::optional<Day> &day);

enum class DayAction { Reportes, Conteo, Actualizar };
enum class DayEffect {
    Nothing,
    // "No puede operar este inventario hasta que esten actualizados o anulados los anteriores"
    Blocked,
    Open,
    OpenDifferencesOnly,
};

DayEffect EffectOf(DayAction action, const QString &state);

// The message of a day whose earlier days are still open.
inline const QString BlockedMessage =
    QStringLiteral("No puede operar este inventario hasta que esten actualizados o anulados los anteriores");

// The refusal of a period whose start lies after its end.
inline const QString BadPeriodMessage = QStringLiteral("La fecha inicial no puede ser mayor que la fecha final");

// Certifies and prints the invoice an adjustment issued, through the
// invoicing window reached by its name.
void ReprintInvoice(const QString &serie, int numero);

// The warehouse boxes of the filter and the creation: the user's warehouses
// to pick from, and the server's check '31' of a typed code, whose `Nombre`
// fills the name box in every case and whose `Error` is shown. True when it
// passes; a failing statement is shown and fails the check.
void PickWarehouse(QWidget *caller, QLineEdit *code, QLineEdit *name);
bool CheckWarehouse(QLineEdit *code, QLineEdit *name);

} // namespace qinv::ciclico
