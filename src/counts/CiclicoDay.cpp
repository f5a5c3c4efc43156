/*
 * Maps the state the server gives a counting day to what each action may do, and holds the
 * warehouse and invoice helpers the cycle-count windows share. GetDayState asks the server for a
 * day's Estado; EffectOf turns that string into one of five states through stateOf and looks the
 * action and state pair up in the rules table. PickWarehouse and CheckWarehouse work on the same
 * pair of boxes, a code box and the name box beside it.
 */
#include "counts/CiclicoDay.h"

#include <QLineEdit>
#include <QMetaObject>

#include "lookups/zConsultas2.h"
#include "platform/db/Recordset.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv::ciclico {

namespace {

// The states the rule names; any other value is Other.
enum class State { None, Blocked, Open, Adjusted, Other };

// The comparison is exact and case-sensitive: "0" is None, "1" Blocked, "P" Open, "A" Adjusted. An
// empty string, or "p", falls to Other.
State stateOf(const QString &state)
{
    if (state == NoDay)
        return State::None;
    if (state == QLatin1String("1"))
        return State::Blocked;
    if (state == QLatin1String("P"))
        return State::Open;
    if (state == QLatin1String("A"))
        return State::Adjusted;
    return State::Other;
}

// One row of the table. Each action has one row per state, so the first match EffectOf finds is
// the only one.
struct Rule {
    DayAction action;
    State state;
    DayEffect effect;
};

// Annulment asks no state: the server refuses where it must.
constexpr Rule rules[] = {
    {DayAction::Reportes, State::None, DayEffect::Nothing},
    {DayAction::Reportes, State::Blocked, DayEffect::Blocked},
    {DayAction::Reportes, State::Open, DayEffect::Open},
    {DayAction::Reportes, State::Adjusted, DayEffect::OpenDifferencesOnly},
    {DayAction::Reportes, State::Other, DayEffect::Open},
    {DayAction::Conteo, State::None, DayEffect::Nothing},
    {DayAction::Conteo, State::Blocked, DayEffect::Blocked},
    {DayAction::Conteo, State::Open, DayEffect::Open},
    {DayAction::Conteo, State::Adjusted, DayEffect::Blocked},
    {DayAction::Conteo, State::Other, DayEffect::Blocked},
    {DayAction::Actualizar, State::None, DayEffect::Nothing},
    {DayAction::Actualizar, State::Blocked, DayEffect::Blocked},
    {DayAction::Actualizar, State::Open, DayEffect::Open},
    {DayAction::Actualizar, State::Adjusted, DayEffect::Nothing},
    {DayAction::Actualizar, State::Other, DayEffect::Nothing},
};

} // namespace

QString GetDayState(const std::optional<Day> &day)
{
    if (!day)
        return NoDay;
    // A failing statement is not caught here; it reaches the caller.
    const db::Recordset rs = RunSql(stateSql(*day));
    // No row, or no Estado column, yields "". stateOf treats that as Other, so Conteo then gets
    // Blocked.
    if (rs.eof() || !rs.hasColumn(QStringLiteral("Estado")))
        return {};
    return rs[QStringLiteral("Estado")].textOr(QString());
}

DayEffect EffectOf(DayAction action, const QString &state)
{
    const State s = stateOf(state);
    // A linear scan of the fifteen rows. For example, Reportes with "A" finds the Adjusted row and
    // returns OpenDifferencesOnly.
    for (const Rule &r : rules)
        if (r.action == action && r.state == s)
            return r.effect;
    // Every DayAction has a row for every State, so only a value outside the enum reaches this.
    return DayEffect::Nothing;
}

void ReprintInvoice(const QString &serie, int numero)
{
    // With a direct connection the method runs synchronously on this thread, before ReprintInvoice
    // returns. The result of invokeMethod is not checked.
    QMetaObject::invokeMethod(&Window(QStringLiteral("frmSys_Facturacion")), "reImprimirFactura", Qt::DirectConnection,
                              Q_ARG(QString, serie), Q_ARG(int, numero));
}

void PickWarehouse(QWidget *caller, QLineEdit *code, QLineEdit *name)
{
    Consultas2Request request;
    request.kind = 4;
    request.mode = QStringLiteral("TEXT");
    request.codeBox = code;
    request.textBox = name;
    openConsultas2(caller, request);
}

bool CheckWarehouse(QLineEdit *code, QLineEdit *name)
{
    bool passed = false;
    // Guarded catches a failing statement, so passed stays false and the check fails.
    Guarded([&] {
        const db::Recordset rs = RunSql(warehouseCheckSql(code->text(), gLogin.gIdUsuario));
        // The name is set before the error is looked at. A refused code still shows whatever
        // Nombre came back, and an empty answer clears the box.
        name->setText(rs.eof() ? QString() : rs[QStringLiteral("Nombre")].textOr(QString()));
        const QString error = rs.eof() ? QString() : rs[QStringLiteral("Error")].textOr(QString());
        // An empty or missing Error is a pass.
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        passed = true;
    });
    return passed;
}

} // namespace qinv::ciclico
