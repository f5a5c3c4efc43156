// The return modes of zConsultas that record the choice on the server, and
// the rules for the values they put into statements.
#include "lookups/zConsultas.h"

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv::consultas {

namespace {

[[noreturn]] void refuse(const QString &message)
{
    // Every refusal throws std::runtime_error with the message, so a mode stops before the
    // statement it was building is sent.
    throw std::runtime_error(message.toStdString());
}

// A whole number, blanks around it allowed; nothing else.
std::optional<qlonglong> readInteger(const QString &text)
{
    // The pattern is anchored, so the whole trimmed text must be the number. Example: " 42 " reads
    // 42, while "4.0" and "" read nothing.
    static const QRegularExpression integer(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    const QString t = text.trimmed();
    if (!integer.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // A run of digits too long for qlonglong passes the pattern but fails toLongLong, which gives
    // nullopt.
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

QString quoted(const QString &value)
{
    return db::sqlText(value);
}

QString user()
{
    return quoted(gLogin.gIdUsuario);
}

// ---- The caller as the modes address it ----

QWidget &caller()
{
    QWidget *w = gHand.gCallerForm.data();
    // gCallerForm is null once the opener has gone, and every mode that touches the opener then
    // throws here.
    if (!w)
        refuse(QStringLiteral("La ventana que abrio la consulta ya no esta abierta."));
    return *w;
}

template <class T> T &member(const char *name)
{
    QWidget &window = caller();
    // findChild searches all descendants of the opener by object name, not only its direct
    // children.
    T *control = window.findChild<T *>(QLatin1String(name));
    if (!control)
        refuse(QStringLiteral("La ventana %1 no tiene el control %2.").arg(window.objectName(), QLatin1String(name)));
    return *control;
}

QString textOf(const QWidget &control)
{
    if (auto *box = qobject_cast<const QLineEdit *>(&control))
        return box->text();
    if (auto *label = qobject_cast<const QLabel *>(&control))
        return label->text();
    // Other controls are read through their "text" property. A control without one gives an empty
    // string.
    return control.property("text").toString();
}

ConsultasCaller &methods()
{
    QWidget &window = caller();
    // Modes that call back into the opener need it to be a ConsultasCaller. Any other window is
    // refused.
    auto *c = dynamic_cast<ConsultasCaller *>(&window);
    if (!c)
        refuse(QStringLiteral("La ventana %1 no puede recibir esta eleccion.").arg(window.objectName()));
    return *c;
}

// ---- Purchase-order line modes ----

// Warehouse ids are text keys ("B01"); the other chosen ids are numbers.
enum class IdKind { Number, Text };

// A mode that writes the chosen id onto one line of the opener's purchase-order grid. The line is
// taken from the window's tag, and the chosen row's second column is shown in the given column.
struct OrderLineMode {
    const char *mode;
    const char *tagPart;
    const char *idPart;
    int column; // of the caller's grid, written with c2
    IdKind idKind = IdKind::Number;
    bool clearsLoadNow = false;
};

// All seven send vekSetOrdenesCompra with option 'Z'. They differ only in tag, id parameter, grid
// column, whether the id is quoted, and whether the load-now flag is cleared.
constexpr OrderLineMode kOrderLineModes[] = {
    {"ESP1", ",@Tag='TR'", ",@IdTransporte=", 17},
    {"ESP2", ",@Tag='BO'", ",@IdBodega=", 20, IdKind::Text},
    {"ESP5", ",@Tag='AF'", ",@IdAFiscal=", 11},
    {"ESP6", ",@Tag='PAF'", ",@IdPAF=", 21},
    {"ESP8", ",@Tag='TRL'", ",@IdTransporte=", 22},
    {"ESP9", ",@Tag='GA'", ",@IdAfiscal=", 23},
    {"SEG37", ",@Tag='TVTA'", ",@TipoVenta=", 37, IdKind::Number, true},
};

// The row of the caller's grid that the window's Tag names.
int gridRow(const ui::Grid &grid, const QString &windowTag, int column)
{
    // Example: with one fixed row and five rows, tags "1" to "4" are accepted, and "0" or "5" are
    // refused. A tag that is not a whole number is refused in bareInteger.
    const int row = bareInteger(windowTag).toInt();
    if (row < grid.fixedRows() || row >= grid.rows() || column >= grid.cols())
        refuse(QStringLiteral("La fila %1 no esta en la lista de la ventana.").arg(windowTag));
    return row;
}

Outcome orderLine(const OrderLineMode &m, const Row &r, const zConsultas &window)
{
    auto &grid = member<ui::Grid>("vsData");
    const int row = gridRow(grid, window.tag(), m.column);
    // The order number is read from column 1 of the grid line the tag names.
    const QString sql = QStringLiteral("Exec vekSetOrdenesCompra @Opcion = 'Z'") + QStringLiteral(",@Numero=") +
                        bareInteger(grid.text(row, 1)) + QLatin1String(m.tagPart) + QLatin1String(m.idPart) +
                        (m.idKind == IdKind::Text ? quoted(r[0]) : bareInteger(r[0])) + QStringLiteral(",@IdUsuario=") +
                        user();
    RunSql(sql);
    // The grid cell changes only after RunSql has returned.
    grid.setText(row, m.column, r[1]);
    // Only SEG37 clears the load-now flag.
    if (m.clearsLoadNow)
        gHand.gLookupLoadNow = false;
    return Outcome::Close;
}

// ---- The other modes ----

using Mode = std::function<Outcome(const Row &, const zConsultas &)>;

Outcome esp3(const Row &r, const zConsultas &)
{
    // The caller is the window that receives the item and its type.
    auto &articulo = member<QWidget>("IDArticulo");
    auto &nombre = member<QWidget>("Articulo");
    auto &tipo = member<QWidget>("Tipo");
    // Writing starts only once all three controls have been found, so a missing one leaves the
    // opener untouched.
    setControlValue(&articulo, r[0]);
    setControlValue(&nombre, r[1]);
    // Tipo keeps column 3 in its tag and shows column 4.
    SetControlTag(&tipo, r[2]);
    setControlValue(&tipo, r[3]);
    return Outcome::Close;
}

Outcome esp4(const Row &r, const zConsultas &)
{
    // methods() is called first, so a window that cannot reload its exceptions is refused before
    // the statement runs.
    ConsultasCaller &target = methods();
    // Only the first character of column 4 is sent as @Tipo. The opener's tag goes through
    // wholeNumber and then quoting, so an empty tag sends '0'.
    const QString sql = QStringLiteral("Exec vekSetArtRegulados @Opcion = '02'") + QStringLiteral(",@IdCliente=") +
                        quoted(r[0]) + QStringLiteral(",@Tipo=") + quoted(r[3].left(1)) +
                        QStringLiteral(",@IdUsuario=") + user() + QStringLiteral(",@IdRegulado=") +
                        quoted(wholeNumber(callerTag(&caller())));
    RunSql(sql);
    target.CargarExcepciones();
    return Outcome::Close;
}

Outcome esp7(const Row &r, const zConsultas &window)
{
    // An empty window tag becomes 0, and commas are dropped. Example: "1,250" is sent as 1250.
    RunSql(QStringLiteral("Exec vekSetAranceles @Opcion = '03', @IdArancel=") + wholeNumber(window.tag()) +
           QStringLiteral(",@IdArticulo=") + quoted(r[0]) + QStringLiteral(", @IdTipoArticulo=") + bareInteger(r[2]) +
           QStringLiteral(",@IdUSuario=") + user());
    return Outcome::Close;
}

Outcome esp10(const Row &r, const zConsultas &)
{
    ConsultasCaller &supplier = methods();
    // The supplier code is read as text from the opener's IdProveedor control and quoted.
    const QString code = textOf(member<QWidget>("IdProveedor"));
    RunSql(QStringLiteral("Exec vekSetProveedores @Opcion='07', @IdProveedor=") + quoted(code) +
           QStringLiteral(", @IdGasto=") + bareInteger(r[0]));
    supplier.getGastosProv();
    return Outcome::Close;
}

Outcome esp11(const Row &r, const zConsultas &)
{
    // The four target controls and Numero are looked up before the server is asked, and they are
    // written only after it accepts.
    auto &idDua = member<QWidget>("IdDua");
    auto &tipo = member<QWidget>("TipoDua");
    auto &fecha = member<QWidget>("FechaDua");
    auto &vence = member<QWidget>("VenceDua");
    const QString numero = textOf(member<QWidget>("Numero"));
    // If the server answers with an Error, nothing is written and the list stays open.
    if (!serverAccepts(QStringLiteral("Exec vekSetProrrateos @Opcion='01', @IdProrrateo=") + bareInteger(numero) +
                       QStringLiteral(", @IdDua=") + bareInteger(r[0])))
        return Outcome::StayOpen;
    SetControlTag(&idDua, r[0]);
    setControlValue(&idDua, r[1]);
    setControlValue(&tipo, r[2]);
    setControlValue(&fecha, r[3]);
    setControlValue(&vence, r[4]);
    return Outcome::Close;
}

Outcome esp12(const Row &r, const zConsultas &)
{
    ConsultasCaller &group = methods();
    // A refusal keeps the list open, and the opener's data is not reloaded.
    if (!serverAccepts(QStringLiteral("Exec vekSetVentasDV @Opcion='03', @IdGrupoDescripcion=") +
                       bareInteger(callerTag(&caller())) + QStringLiteral(", @IdCliente=") + quoted(r[0]) +
                       QStringLiteral(",@IdUsuario=") + user()))
        return Outcome::StayOpen;
    group.getDataDVCte();
    return Outcome::Close;
}

Outcome salesperson(const char *head, const Row &r)
{
    // The opener's tag is quoted as it stands, without a check that it is a number.
    RunSql(QLatin1String(head) + quoted(callerTag(&caller())) + QStringLiteral(", @IdVendedor=") + quoted(r[0]) +
           QStringLiteral(",@IdUsuario=") + user());
    return Outcome::Close;
}

Outcome esp15(const Row &, const zConsultas &window)
{
    // Only the customer from Param1 and the margin are sent; unlike CIDET, no presentation is
    // included.
    const std::optional<QString> margin = askDecimal(QStringLiteral("Ingrese % de Margen"), QStringLiteral("% Margen"));
    if (!margin)
        return Outcome::StayOpen;
    RunSql(QStringLiteral("Exec vekSetClienteInterno @Opcion='03', @IdCliente=") + quoted(window.param1()->text()) +
           QStringLiteral(", @Margen=") + *margin + QStringLiteral(",@IdUsuario=") + user());
    return Outcome::Close;
}

Outcome pra(const Row &r, const zConsultas &window)
{
    // The formula number comes from this window's tag, not from the opener's.
    return serverAccepts(QStringLiteral("Exec vekSetFormulas @Opcion='09', @IdFormula=") + bareInteger(window.tag()) +
                         QStringLiteral(",@IdArticulo=") + quoted(r[0]) + QStringLiteral(",@IdTipoArticulo=") +
                         bareInteger(r[2]) + QStringLiteral(",@IdUsuario=") + user())
               ? Outcome::Close
               : Outcome::StayOpen;
}

Outcome atp(const Row &r, const zConsultas &)
{
    // The quota id is the opener's tag after wholeNumber, so blanks give 0 and commas are dropped.
    return serverAccepts(QStringLiteral("Exec vekSetArticulosCuotas @Opcion='03', @IdArticulo=") + quoted(r[0]) +
                         QStringLiteral(", @IdTipoArticulo=") + bareInteger(r[2]) + QStringLiteral(", @IdUsuario=") +
                         user() + QStringLiteral(", @IdCuota=") + wholeNumber(callerTag(&caller())))
               ? Outcome::Close
               : Outcome::StayOpen;
}

// Modes "35" to "37" add the chosen row to the store in the caller's Tag.
Outcome store(const char *option, const char *idName, const Row &r)
{
    // Example: mode "36" sends option '08' with @IdOperario set to the chosen row's first column,
    // quoted.
    RunSql(QStringLiteral("Exec vekSetWmsAlmacenes @Opcion='") + QLatin1String(option) +
           QStringLiteral("', @IdAlmacen=") + bareInteger(callerTag(&caller())) + QStringLiteral(", @") +
           QLatin1String(idName) + QLatin1Char('=') + quoted(r[0]) + QStringLiteral(", @IdUsuario=") + user());
    return Outcome::Close;
}

Outcome dispatchSeries(const Row &r, const zConsultas &)
{
    // The opener's tag, which must be a whole number, names the dispatch centre; the chosen series
    // is quoted.
    RunSql(QStringLiteral("Exec vekSetDespachosCD @Opcion='03', @IdCD=") + bareInteger(callerTag(&caller())) +
           QStringLiteral(", @Serie=") + quoted(r[0]));
    return Outcome::Close;
}

const std::map<QString, Mode> &recordingModes()
{
    // The map is built once, on first use, by a lambda that is called immediately.
    static const std::map<QString, Mode> modes = [] {
        std::map<QString, Mode> m{
            {QStringLiteral("ESP3"), esp3},
            {QStringLiteral("ESP4"), esp4},
            {QStringLiteral("ESP7"), esp7},
            {QStringLiteral("ESP10"), esp10},
            {QStringLiteral("ESP11"), esp11},
            {QStringLiteral("ESP12"), esp12},
            {QStringLiteral("ESP13"),
             [](const Row &r, const zConsultas &) {
                 return salesperson("Exec vekSetVendedores @Opcion='03', @IdBo=", r);
             }},
            {QStringLiteral("ESP14"),
             [](const Row &r, const zConsultas &) {
                 return salesperson("Exec vekSetVendedores @Opcion='07', @IdCliente=", r);
             }},
            {QStringLiteral("ESP15"), esp15},
            {QStringLiteral("PRA"), pra},
            {QStringLiteral("ATP"), atp},
            {QStringLiteral("32"), dispatchSeries},
            {QStringLiteral("35"), [](const Row &r, const zConsultas &) { return store("03", "IdBodega", r); }},
            {QStringLiteral("36"), [](const Row &r, const zConsultas &) { return store("08", "IdOperario", r); }},
            {QStringLiteral("37"), [](const Row &r, const zConsultas &) { return store("09", "IdAdministrador", r); }},
        };
        // emplace leaves an existing key in place, so an order-line mode must not reuse a name
        // listed above. Each lambda keeps a reference to its array entry, which lives for the
        // whole program.
        for (const OrderLineMode &o : kOrderLineModes)
            m.emplace(QLatin1String(o.mode), [&o](const Row &r, const zConsultas &w) { return orderLine(o, r, w); });
        return m;
    }();
    return modes;
}

} // namespace

QString callerTag(const QWidget *caller)
{
    if (!caller)
        return {};
    // A form supplies its own tag, and any other widget goes through ControlTag.
    if (auto *form = qobject_cast<const ui::Form *>(caller))
        return form->tag();
    return ControlTag(caller);
}

QString bareInteger(const QString &value)
{
    // Example: " +07 " becomes "7", while "7a" throws with the value in the message.
    const std::optional<qlonglong> n = readInteger(value);
    if (!n)
        refuse(QStringLiteral("El valor '%1' no es un numero entero.").arg(value));
    return QString::number(*n);
}

QString wholeNumber(const QString &value)
{
    QString digits = value;
    // Commas are removed first, so "1,000" gives "1000". A blank result gives "0" rather than a
    // refusal.
    digits.remove(QLatin1Char(','));
    if (digits.trimmed().isEmpty())
        return QStringLiteral("0");
    const std::optional<qlonglong> n = readInteger(digits);
    if (!n)
        refuse(QStringLiteral("El valor '%1' no es un numero entero.").arg(value));
    return QString::number(*n);
}

QString plainDecimal(const QString &typed)
{
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(([+-]?)([0-9]*)(?:\.([0-9]*))?)")));
    const QRegularExpressionMatch m = plain.match(typed);
    // Examples: "." and "-" are refused because they have no digit, and " 5" is refused because
    // blanks are not trimmed.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return {};
    // A plus sign is dropped and a minus sign is kept.
    QString number = m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
    // Example: "-.5" becomes "-0.5" and "3." becomes "3".
    number += m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
    if (!m.captured(3).isEmpty())
        number += QLatin1Char('.') + m.captured(3);
    return number;
}

std::optional<QString> askDecimal(const QString &prompt, const QString &title)
{
    // The box starts at "0". Cancelling gives an empty text, which plainDecimal refuses like any
    // bad entry.
    const QString number = plainDecimal(ui::InputBox(prompt, title, QStringLiteral("0")).value_or(QString()));
    if (number.isEmpty()) {
        ShowError(QStringLiteral("No se recibio un valor numerico aceptable"));
        return std::nullopt;
    }
    return number;
}

bool serverAccepts(const QString &sql)
{
    const db::Recordset answer = RunSql(sql);
    const QString error = answer.field(QStringLiteral("Error")).textOr(QString());
    // The statement counts as accepted only when the answer's Error field has empty text.
    if (error.isEmpty())
        return true;
    ShowError(error);
    return false;
}

Outcome recordChoice(const QString &mode, const Row &row, const zConsultas &window)
{
    const auto &modes = recordingModes();
    const auto it = modes.find(mode);
    // An unknown name, matched exactly with case, records nothing and reports NoSuchMode.
    if (it == modes.end())
        return Outcome::NoSuchMode;
    return it->second(row, window);
}

} // namespace qinv::consultas
