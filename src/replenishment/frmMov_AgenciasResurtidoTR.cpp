/*
 * Runs a three-step assistant that adds one presentation's quantity to an existing transfer. Step
 * one lists destination agencies for the origin agency. Step two lists the transfers between the
 * origin and the chosen destination. Step three lists the lots in the chosen transfer's outgoing
 * warehouse and takes a quantity. handOver must come first: it fills the header labels that
 * origin(), the lot query and the final vekSetTraslados call read back as text. A successful add
 * refreshes the console's row and closes the assistant.
 */
#include "replenishment/frmMov_AgenciasResurtidoTR.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "replenishment/frmMov_AgenciasResurtido.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// A step's tab: its prompt, its list and the buttons below.
struct Step {
    QWidget *page;
    QVBoxLayout *layout;
    // buttons is returned without being added to layout, so the constructor can place it last,
    // below each step's list and the quantity row.
    QHBoxLayout *buttons;
};

Step addStep(QTabWidget *tabs, const QString &caption, const QString &prompt)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(prompt));
    tabs->addTab(page, caption);
    // The button bar is left unattached here; the constructor adds it once each step's list and
    // fields are in place.
    auto *buttons = new QHBoxLayout;
    return {page, layout, buttons};
}

ui::ListView *addList(QVBoxLayout *layout, const char *name, const std::vector<std::pair<QString, int>> &columns)
{
    auto *list = ui::addNamed<ui::ListView>(layout, name);
    for (const auto &[title, width] : columns)
        list->addColumn(title, width);
    return list;
}

QString dateOrNa(const db::Field &field)
{
    // Dates are shown as day-month-year, with "N/A" as FormatOr's fallback text.
    return FormatOr(field.value(), QStringLiteral("dd-MMM-yyyy"), QStringLiteral("N/A"));
}

QString amount(const db::Field &field)
{
    // The field is parsed and shown with thousands separators and two decimals: 1234.5 becomes
    // "1,234.50".
    return format::VbFormat(QVariant(ParseAmount(field)), QStringLiteral("##,##0.00"));
}

// Fills a list and chooses its first row, as a list that has rows always has one chosen.
void fill(ui::ListView *list, const std::vector<QStringList> &rows)
{
    list->clear();
    // The list is cleared first, so earlier rows never mix with the new ones.
    list->addItemsSelectingFirst(rows);
}

} // namespace

frmMov_AgenciasResurtidoTR::frmMov_AgenciasResurtidoTR()
{
    setObjectName(QStringLiteral("frmMov_AgenciasResurtidoTR"));
    setCaption(QStringLiteral("Traslado de Productos"));
    auto *layout = new QVBoxLayout(this);

    auto *head = new QFormLayout;
    m_idPresentacion = ui::addNamedRow<QLabel>(head, QStringLiteral("Presentacion:"), "IdPresentacion");
    m_idArticulo = ui::addNamedRow<QLabel>(head, QStringLiteral("Articulo:"), "IdArticulo");
    QFont bold = m_idArticulo->font();
    bold.setBold(true);
    m_idArticulo->setFont(bold);
    m_descripcion = ui::addNamedRow<QLabel>(head, QStringLiteral("Descripcion:"), "Descripcion");
    // These labels are the assistant's state. origin() parses IdAgenciaO, and the lot query and
    // finish parse IdPresentacion and read IdArticulo.
    m_idAgenciaO = ui::addNamedRow<QLabel>(head, QStringLiteral("Agencia Origen:"), "IdAgenciaO");
    layout->addLayout(head);

    m_tabs = ui::addNamed<QTabWidget>(layout, "SSTab1");
    Step one = addStep(m_tabs, QStringLiteral("Paso 1"), QStringLiteral("Seleccione Agencia Destino:"));
    // The first column is the agency id that chosenKey reads.
    m_lvAgencia = addList(
        one.layout, "lvAgencia",
        {{QStringLiteral("IdAgencia"), 1000}, {QStringLiteral("Inicial"), 900}, {QStringLiteral("Agencia"), 4000}});
    Step two = addStep(m_tabs, QStringLiteral("Paso 2"), QStringLiteral("Seleccione Traslado a Utilizar"));
    // The first column is the transfer number chosenKey reads. Column 4 holds the transfer's
    // outgoing warehouse, which the lot query and finish send.
    m_lvTraslados = addList(two.layout, "lvTraslados",
                            {{QStringLiteral("Numero"), 900},
                             {QStringLiteral("Fecha"), 1300},
                             {QStringLiteral("Sale de"), 1900},
                             {QStringLiteral("Entra en"), 1900},
                             {QStringLiteral("IdBodega"), 900}});
    Step three = addStep(m_tabs, QStringLiteral("Paso 3"), QStringLiteral("Seleccione Lote:"));
    // The first column is the lot id that chosenKey reads.
    m_lvLotes = addList(three.layout, "lvLotes",
                        {{QStringLiteral("IdLote"), 800},
                         {QStringLiteral("Lote"), 1400},
                         {QStringLiteral("F.Prod."), 1300},
                         {QStringLiteral("F.Venc."), 1300},
                         {QStringLiteral("Reservado"), 1100},
                         {QStringLiteral("Disponible"), 1100}});
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(new QLabel(QStringLiteral("Ingrese Cantidad:")));
    m_cantidad = ui::addNamed<QLineEdit>(quantityRow, "Cantidad");
    m_cantidad->setFixedWidth(ui::twips(1800));
    m_cantidad->setAlignment(Qt::AlignRight);
    // The amount filter limits what can be typed; finish parses the text again.
    InstallAmountFilter(m_cantidad);
    quantityRow->addStretch();
    three.layout->addLayout(quantityRow);

    auto button = [](Step &step, const char *name, const QString &caption) {
        return ui::addNamed<QPushButton>(step.buttons, name, caption);
    };
    one.buttons->addStretch();
    connect(button(one, "cSiguienteT1", QStringLiteral("Siguiente ->")), &QPushButton::clicked, this,
            &frmMov_AgenciasResurtidoTR::nextFromAgencies);
    connect(button(two, "cAtrasT2", QStringLiteral("<- Atras")), &QPushButton::clicked, this, [this] { goToStep(0); });
    two.buttons->addStretch();
    connect(button(two, "cSiguienteT2", QStringLiteral("Siguiente ->")), &QPushButton::clicked, this,
            &frmMov_AgenciasResurtidoTR::nextFromTransfers);
    connect(button(three, "cAtrasT3", QStringLiteral("<- Atras")), &QPushButton::clicked, this,
            [this] { goToStep(1); });
    three.buttons->addStretch();
    connect(button(three, "cFinalizar", QStringLiteral("Finalizar")), &QPushButton::clicked, this,
            &frmMov_AgenciasResurtidoTR::finish);
    // Each button bar goes in after the step's other widgets, so it sits at the bottom of its tab.
    for (Step *step : {&one, &two, &three})
        step->layout->addLayout(step->buttons);

    // Only the first tab is enabled at the start; later steps open only through the Next buttons.
    goToStep(0);
    resize(ui::twips(8400), ui::twips(6600));
}

void frmMov_AgenciasResurtidoTR::goToStep(int step)
{
    // Only the current step's tab can be reached: the user moves with the buttons.
    for (int t = 0; t < m_tabs->count(); ++t)
        m_tabs->setTabEnabled(t, t == step);
    m_tabs->setCurrentIndex(step);
}

void frmMov_AgenciasResurtidoTR::handOver(frmMov_AgenciasResurtido *console, const QString &idPresentacion,
                                          const QString &idArticulo, const QString &descripcion,
                                          const QString &originAgency)
{
    m_console = console;
    m_idPresentacion->setText(idPresentacion);
    m_idArticulo->setText(idArticulo);
    // Carriage returns become line feeds, so "A\r\nB" shows as "A", a blank line, then "B".
    m_descripcion->setText(QString(descripcion).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    m_idAgenciaO->setText(originAgency);
    // A new presentation never finishes with the transfer or lot chosen for the last one.
    m_lvTraslados->clear();
    m_lvLotes->clear();
    m_cantidad->clear();
    goToStep(0);
}

qint64 frmMov_AgenciasResurtidoTR::origin() const
{
    return qint64(ParseAmount(m_idAgenciaO->text()));
}

qint64 frmMov_AgenciasResurtidoTR::chosenKey(const ui::ListView *list)
{
    // This reads the first column of the selected row. fill always selects the first row, so a
    // list with rows yields a key.
    return qint64(ParseAmount(list->text(list->selectedRow())));
}

void frmMov_AgenciasResurtidoTR::getAgencias()
{
    // getAgencias has no Guarded of its own. If the query fails, the error reaches the caller with
    // the list already empty.
    m_lvAgencia->clear();
    const db::Recordset rs =
        RunSql(QStringLiteral("Exec vekGetAgenciasResurtido @Opcion='06', @IdAgencia=") + db::sqlNum(origin()) +
               QStringLiteral(", @IdUsuario=") + db::sqlText(gLogin.gIdUsuario));
    fill(m_lvAgencia, ColumnTexts(rs, {"IdAgencia", "Inicial", "Nombre"}));
}

void frmMov_AgenciasResurtidoTR::nextFromAgencies()
{
    // With no destination to choose, the button does nothing.
    if (m_lvAgencia->count() == 0)
        return;
    Guarded([this] {
        db::Recordset rs =
            RunSql(QStringLiteral("Exec vekGetAgenciasResurtido @Opcion='07', @IdAgenciaO=") + db::sqlNum(origin()) +
                   QStringLiteral(", @IdUsuario=") + db::sqlText(gLogin.gIdUsuario) + QStringLiteral(", @IdAgencia=") +
                   db::sqlNum(chosenKey(m_lvAgencia)));
        std::vector<QStringList> rows;
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({rs[QStringLiteral("Numero")].textOr({}), dateOrNa(rs[QStringLiteral("Fecha")]),
                            rs[QStringLiteral("Sale_de")].textOr({}), rs[QStringLiteral("Entra_en")].textOr({}),
                            rs[QStringLiteral("Bodega_Salida")].textOr({})});
        fill(m_lvTraslados, rows);
        // The step moves on only after the query succeeds; a failure is shown and the user stays
        // on step one.
        goToStep(1);
    });
}

void frmMov_AgenciasResurtidoTR::nextFromTransfers()
{
    if (m_lvTraslados->count() == 0)
        return;
    Guarded([this] {
        // The lots are looked up in the chosen transfer's outgoing warehouse (column 4).
        const QString warehouse = m_lvTraslados->subItem(m_lvTraslados->selectedRow(), 4);
        db::Recordset rs =
            RunSql(QStringLiteral("Exec vekGetLotes @OPCION='I', @DETRES='T', @IDARTICULO=") +
                   db::sqlText(m_idArticulo->text()) + QStringLiteral(", @IDBODEGA=") + db::sqlText(warehouse) +
                   QStringLiteral(", @IDPRESENTACION=") + db::sqlNum(qint64(ParseAmount(m_idPresentacion->text()))));
        std::vector<QStringList> rows;
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({rs[QStringLiteral("IDLOTE")].textOr({}), rs[QStringLiteral("NUMERO_LOTE")].textOr({}),
                            dateOrNa(rs[QStringLiteral("FECHA_PRODUCCION")]),
                            dateOrNa(rs[QStringLiteral("FECHA_VENCIMIENTO")]), amount(rs[QStringLiteral("RESERVADO")]),
                            amount(rs[QStringLiteral("DISPONIBLE")])});
        fill(m_lvLotes, rows);
        goToStep(2);
    });
}

void frmMov_AgenciasResurtidoTR::finish()
{
    const double quantity = ParseAmount(m_cantidad->text());
    // With no lots, or a quantity that parses to zero, the button does nothing.
    if (m_lvLotes->count() == 0 || quantity == 0)
        return;
    bool added = false;
    Guarded([this, quantity, &added] {
        const int transfer = m_lvTraslados->selectedRow();
        // The server's own spacing around each "=".
        const QString sql =
            QStringLiteral("Exec vekSetTraslados @OPCION='B', @NUMERO = ") + db::sqlNum(chosenKey(m_lvTraslados)) +
            QStringLiteral(", @IDARTICULO = ") + db::sqlText(m_idArticulo->text()) +
            QStringLiteral(", @IDPRESENTACION = ") + db::sqlNum(qint64(ParseAmount(m_idPresentacion->text()))) +
            QStringLiteral(", @IDLOTE = ") + db::sqlNum(chosenKey(m_lvLotes)) + QStringLiteral(", @BODEGA_SALIDA = ") +
            db::sqlText(m_lvTraslados->subItem(transfer, 4)) + QStringLiteral(", @CANTIDAD = ") + db::sqlNum(quantity);
        db::Recordset rs = RunSql(sql);
        // RequireAnswerRow insists on a row; without one, Guarded shows the failure and added
        // stays false.
        RequireAnswerRow(rs);
        // If ERROR is above zero, the server's ERRDESC is shown, nothing was added, and the
        // assistant stays open on step three.
        if (ParseAmount(rs[QStringLiteral("ERROR")]) > 0) {
            ui::MsgBox(rs[QStringLiteral("ERRDESC")].textOr({}), ui::Buttons::Ok, QStringLiteral("ERROR"),
                       ui::Icon::Information);
            return;
        }
        added = true;
    });
    if (!added)
        return;
    // The line is on the transfer: a refresh that fails is shown, and the assistant still ends.
    if (frmMov_AgenciasResurtido *console = m_console.data())
        Guarded([this, console] { console->GetOneItem(qint32(ParseAmount(m_idPresentacion->text()))); });
    unload();
}

void frmMov_AgenciasResurtidoTR::onUnload()
{
    // Closing hands focus back to the console if it is still open.
    if (frmMov_AgenciasResurtido *console = m_console.data())
        ui::activate(console);
}

} // namespace qinv
