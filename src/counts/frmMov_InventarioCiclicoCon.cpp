/*
 * Lists the counting days of the user's cycle counts and runs actions on the selected day. onLoad
 * puts the default statement into the hidden label gSQL, and getCiclicos runs whatever statement
 * that label holds, so the filter form can replace it through setListSql and have the list read
 * again. Each day action reads the selected row through selectedDay, asks the server for the day's
 * state and lets ciclico::EffectOf decide whether to go on, show the blocked message or stop.
 * Annulment checks only its permission.
 */
#include "counts/frmMov_InventarioCiclicoCon.h"

#include <QHash>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "counts/CiclicoDay.h"
#include "counts/frmMov_InventarioCiclicoFiltro.h"
#include "counts/frmMov_InventarioCiclicoNew.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv {

using ciclico::DayAction;
using ciclico::DayEffect;

namespace {

// Column captions in grid order: column value c shows headings[c - 1], so ColIdInventario (1)
// shows "IdCiclico" and ColEstado (7) shows "Estado". The same list names the columns of the
// recordset bound in getCiclicos.
const QStringList headings = {QStringLiteral("IdCiclico"), QStringLiteral("IdDia"),        QStringLiteral("Bodega"),
                              QStringLiteral("Dia"),       QStringLiteral("Inicio Ciclo"), QStringLiteral("Fin Ciclo"),
                              QStringLiteral("Estado")};

// "Short Date" of the period's ends.
QString shortDate(const QVariant &v)
{
    // Null or invalid values show as an empty cell.
    if (v.isNull() || !v.isValid())
        return {};
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    // A value that gives no valid date is shown as its own text instead of being blanked; a valid
    // one is written as day/month/four-digit year.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

} // namespace

frmMov_InventarioCiclicoCon::frmMov_InventarioCiclicoCon()
{
    setObjectName(QStringLiteral("frmMov_InventarioCiclicoCon"));
    setCaption(QStringLiteral("Inventarios Ciclicos"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolBar *toolbar = ui::AddToolbar(layout);
    ui::AddToolButtons(
        toolbar, this,
        {
            {"Fl", QStringLiteral("Filtro"), QStringLiteral("Aplicar filtro a lista"),
             QStyle::SP_FileDialogContentsView, [this] { filtro(); }},
            {"Nu", QStringLiteral("Nuevo"), QStringLiteral("Nuevo Conteo de Inventario"), QStyle::SP_FileIcon,
             [this] { nuevo(); }},
            {"An", QStringLiteral("Anular"), QStringLiteral("Anular Conteo de Inventario"),
             QStyle::SP_DialogCancelButton, [this] { AnnulDay(); }},
            {"Ac", QStringLiteral("Actualizar"), QStringLiteral("Actualizar Conteo de Inventario"),
             QStyle::SP_DialogApplyButton, [this] { ApplyCiclicoAdjustment(); }},
            {"Cg", QStringLiteral("Ingreso de Conteo"), QStringLiteral("Ingreso de Conteo"),
             QStyle::SP_FileDialogListView, [this] { openGrid(); }},
            {"R1", QStringLiteral("Reportes"), QStringLiteral("Reportes de Inventario"), QStyle::SP_FileDialogInfoView,
             [this] { openReports(); }},
            {"Sa", QStringLiteral("Salir"), QStringLiteral("Menu Principal"), QStyle::SP_ArrowBack, nullptr},
        });

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    layout->addLayout(body, 1);
    m_vsData = ui::addNamed<ui::Grid>(body, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(ColEstado + 1);
    for (int c = ColIdInventario; c <= ColEstado; ++c)
        m_vsData->setText(0, c, headings[c - 1]);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vsData->setSelectionMode(QAbstractItemView::SingleSelection);
    // gSQL is never shown; it only stores the list statement that getCiclicos runs.
    m_gSQL = ui::named<QLabel>("gSQL", this);
    m_gSQL->hide();
    resize(ui::twips(11400), ui::twips(6600));
}

// The default statement is set before the first read, so an unfiltered list uses the statement
// built for the logged-in user.
void frmMov_InventarioCiclicoCon::onLoad()
{
    m_gSQL->setText(ciclico::listSql(gLogin.gIdUsuario));
    getCiclicos();
}

void frmMov_InventarioCiclicoCon::setListSql(const QString &sql)
{
    m_gSQL->setText(sql);
}

QString frmMov_InventarioCiclicoCon::listSql() const
{
    return m_gSQL->text();
}

void frmMov_InventarioCiclicoCon::getCiclicos()
{
    Guarded([this] {
        const db::Recordset rs = RunSql(m_gSQL->text());
        const auto col = [&rs](const char *name) { return rs.requiredColumn(QLatin1String(name)); };
        const int id = col("IdInventario"), fecha = col("Fecha"), bodega = col("Bodega"), inicial = col("FechaInicial"),
                  final = col("FechaFinal"), estado = col("Estado");
        const auto text = [](const QVariant &v) { return db::Field({}, v).textOr(QString()); };
        // Many rows share a day: each long date is written once.
        QHash<QString, QString> longDates;
        std::vector<QVariantList> rows;
        rows.reserve(rs.rows().size());
        for (const QVariantList &r : rs.rows()) {
            // Shown columns are read Null-safe; the day text is kept as it will be sent back.
            const QString day = ciclico::dayText(r[fecha]);
            auto dia = longDates.find(day);
            // Each distinct day is parsed and formatted once. A day text that gives no valid date
            // caches an empty string, so its Dia cell is blank.
            if (dia == longDates.end()) {
                const QDate date = ciclico::dayDate(day);
                dia = longDates.insert(day, date.isValid() ? FormatLongDate(date) : QString());
            }
            rows.push_back(
                {text(r[id]), day, text(r[bodega]), *dia, shortDate(r[inicial]), shortDate(r[final]), text(r[estado])});
        }
        m_vsData->bind(db::Recordset(headings, std::move(rows)));
        m_vsData->setColWidthTwips(0, 195);
        // On a non-empty list the first data row (row 1, after the single fixed row) becomes
        // current, so the day actions have a selection.
        if (m_vsData->dataRows() > 0)
            m_vsData->setRow(m_vsData->fixedRows());
        m_vsData->autoSizeCols(1);
    });
}

QString frmMov_InventarioCiclicoCon::selectedText(Column column) const
{
    return m_vsData->currentText(column);
}

std::optional<ciclico::Day> frmMov_InventarioCiclicoCon::selectedDay() const
{
    // There is no day when there are no data rows or the heading row is current.
    if (m_vsData->dataRows() == 0 || m_vsData->row() < m_vsData->fixedRows())
        return std::nullopt;
    // toLongLong gives 0 for an id that is not a number; the date is the raw Fecha text.
    return ciclico::Day{selectedText(ColIdInventario).toLongLong(), selectedText(ColFecha)};
}

QString frmMov_InventarioCiclicoCon::GetDayState() const
{
    return ciclico::GetDayState(selectedDay());
}

void frmMov_InventarioCiclicoCon::filtro()
{
    ui::form<frmMov_InventarioCiclicoFiltro>().showFrom(this, ui::CallerOnOpen::Disable,
                                                        ui::CallerOnClose::EnableAndFocus);
}

void frmMov_InventarioCiclicoCon::nuevo()
{
    Guarded([this] {
        if (!CheckMenuPermission(QStringLiteral("M1301"), gLogin.gIdUsuario, false))
            return;
        ui::form<frmMov_InventarioCiclicoNew>().showFrom(this, ui::CallerOnOpen::Disable,
                                                         ui::CallerOnClose::EnableAndFocus);
    });
}

void frmMov_InventarioCiclicoCon::AnnulDay()
{
    // This flag is set only after the server accepts. The list is read again after the guarded
    // block, so a failed annulment leaves the rows as they were.
    bool annulled = false;
    Guarded([&] {
        if (!CheckMenuPermission(QStringLiteral("M1303"), gLogin.gIdUsuario, false))
            return;
        // The day selected when the question is asked, whatever the list shows
        // once it is answered.
        const std::optional<ciclico::Day> day = selectedDay();
        // The question comes before the empty-selection check, so with nothing selected the user
        // is asked but nothing is sent.
        if (!ui::AskYesNo(QStringLiteral("Desea Anular el inventario seleccionado?"), QStringLiteral("Anular?")))
            return;
        if (!day)
            return;
        // A non-empty AnswerError is shown, and it stops the list from being read again.
        const db::Recordset rs = RunSql(ciclico::annulSql(*day, gLogin.gIdUsuario));
        const QString error = AnswerError(rs);
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        annulled = true;
    });
    if (annulled)
        getCiclicos();
}

void frmMov_InventarioCiclicoCon::ApplyCiclicoAdjustment()
{
    bool adjusted = false;
    Guarded([&] {
        if (!CheckMenuPermission(QStringLiteral("M1302"), gLogin.gIdUsuario, false))
            return;
        const std::optional<ciclico::Day> day = selectedDay();
        // The state is read from the server now, not from the Estado cell.
        const DayEffect effect = ciclico::EffectOf(DayAction::Actualizar, ciclico::GetDayState(day));
        if (effect == DayEffect::Blocked)
            ShowError(ciclico::BlockedMessage);
        // Open continues. Blocked has already shown its message, and any other effect stops
        // without a word.
        if (effect != DayEffect::Open)
            return;
        if (!ui::AskYesNo(QStringLiteral("Desea aplicar los ajustes de las diferencias?"), QStringLiteral("Ajustar?")))
            return;
        const db::Recordset done = RunSql(ciclico::adjustSql(*day, gLogin.gIdUsuario));
        const QString error = AnswerError(done);
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        // From here the day is adjusted on the server whatever follows.
        adjusted = true;
        // The invoice lookup runs only after a successful adjustment. No row, or a NumeroFactura
        // of 0, shows an error but keeps adjusted true. For example, with no invoice row the user
        // sees the error, then "Inventario Ajustado exitosamente", and then the list is read
        // again.
        const db::Recordset invoice = RunSql(ciclico::invoiceSql(*day));
        const qint64 numero = invoice.eof() ? 0 : invoice[QStringLiteral("NumeroFactura")].intOr(0);
        if (numero == 0)
            ShowError(QStringLiteral("EL AJUSTE NO DEVOLVIO FACTURA PARA IMPRIMIR"));
        else
            ciclico::ReprintInvoice(invoice[QStringLiteral("SerieFactura")].textOr(QString()), int(numero));
    });
    if (!adjusted)
        return;
    ui::MsgBox(QStringLiteral("Inventario Ajustado exitosamente"), ui::Buttons::Ok, QStringLiteral("Exito"),
               ui::Icon::Information);
    getCiclicos();
}

void frmMov_InventarioCiclicoCon::openReports()
{
    Guarded([this] {
        const std::optional<ciclico::Day> day = selectedDay();
        const DayEffect effect = ciclico::EffectOf(DayAction::Reportes, ciclico::GetDayState(day));
        if (effect == DayEffect::Blocked)
            ShowError(ciclico::BlockedMessage);
        if (effect != DayEffect::Open && effect != DayEffect::OpenDifferencesOnly)
            return;
        // The report window is filled by control name before it opens; it reads these labels when
        // a link is clicked.
        ui::Form &reports = Window(QStringLiteral("frmMov_InventarioCiclicoRep"));
        WindowControl(reports, QStringLiteral("IdInventario")).setText(selectedText(ColIdInventario));
        WindowControl(reports, QStringLiteral("Fecha")).setText(day->fecha);
        WindowControl(reports, QStringLiteral("Bodega")).setText(selectedText(ColBodega));
        // Only Open enables link 0 (count sheets) and link 2 (not counted). OpenDifferencesOnly
        // leaves just link 1, the differences.
        const bool all = effect == DayEffect::Open;
        WindowControl(reports, QStringLiteral("lReportes_0")).setEnabled(all);
        WindowControl(reports, QStringLiteral("lReportes_2")).setEnabled(all);
        reports.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
    });
}

void frmMov_InventarioCiclicoCon::openGrid()
{
    Guarded([this] {
        const std::optional<ciclico::Day> day = selectedDay();
        const DayEffect effect = ciclico::EffectOf(DayAction::Conteo, ciclico::GetDayState(day));
        if (effect == DayEffect::Blocked)
            ShowError(ciclico::BlockedMessage);
        if (effect != DayEffect::Open)
            return;
        ui::Form &grid = Window(QStringLiteral("frmMov_InventarioCiclicoGrid"));
        // lFecha is only displayed, so it gets the long date. The hidden Fecha gets the raw day
        // text that the grid's statements use.
        WindowControl(grid, QStringLiteral("lFecha")).setText(selectedText(ColDia));
        WindowControl(grid, QStringLiteral("lBodega")).setText(selectedText(ColBodega));
        WindowControl(grid, QStringLiteral("IdInventario")).setText(selectedText(ColIdInventario));
        WindowControl(grid, QStringLiteral("Fecha")).setText(day->fecha);
        grid.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
    });
}

} // namespace qinv
