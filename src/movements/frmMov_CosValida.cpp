/*
 * Lists the lines of one temporary movement with their average and adjustment costs, and lets the
 * user set the adjustment cost line by line. The movement id comes from the window's tag, and each
 * activation reloads the lines with vekGetMovInv option 06. Enter or a double-click on a row asks
 * for a cost and writes it straight into Mov_Inventario_Tem, marking that line as modified.
 * Closing the window re-enables and activates the form held in gHand.gCallerForm, if there is one.
 */
#include "movements/frmMov_CosValida.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "lookups/PickList.h"
#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

constexpr int kColIdTabla = 1;
// Column 0 is the grid's fixed column, so IdTabla, the first entry of costColumns(), is at 1 and
// Costo Ajuste, the eighth entry, is at 8.
constexpr int kColAjuste = 8;

const QString kCostFormat = QStringLiteral("#,###.####");

const QString kInstruccionCosValida = QStringLiteral(
    "Seleccione la linea donde desea modificar el costo y presione [Enter] o [Doble Click], el costo promedio "
    "mostrado en esta pantalla es al momento de la carga de la misma, este puede cambiar segun la cantidad de "
    "transacciones que afectan el costo que esten en proceso y el tiempo que el operador tarde en esta pantalla, el "
    "sistema tomara el costo promedio al momento de actualizar la misma, con excepcion de los costos modificados por "
    "el usuario.  Al terminar solo cierre la ventana para continuar.");

const std::vector<GridColumn> &costColumns()
{
    // Every amount column is right-aligned and shown with up to four decimals and thousands
    // separators.
    const auto amount = [](const char *heading, const char *field) {
        return GridColumn{.heading = QString::fromLatin1(heading),
                          .field = QString::fromLatin1(field),
                          .colFormat = kCostFormat,
                          .alignment = Qt::AlignRight};
    };
    static const std::vector<GridColumn> columns = {
        {.heading = QStringLiteral("IdTabla"), .field = QStringLiteral("IdTabla"), .hidden = true, .key = true},
        {.heading = QStringLiteral("Codigo"), .field = QStringLiteral("IdArticulo"), .alignment = Qt::AlignLeft},
        {.heading = QStringLiteral("IdPresentacion"),
         .field = QStringLiteral("IdPresentacion"),
         .alignment = Qt::AlignLeft},
        {.heading = QStringLiteral("Descripcion"), .field = QStringLiteral("Descripcion")},
        {.heading = QStringLiteral("Lote"), .field = QStringLiteral("Lote"), .alignment = Qt::AlignLeft},
        amount("Cantidad", "Cantidad"),
        amount("Costo Promedio", "Costo"),
        amount("Costo Ajuste", "CostoEntrada"),
    };
    return columns;
}

} // namespace

frmMov_CosValida::frmMov_CosValida()
{
    setObjectName(QStringLiteral("frmMov_CosValida"));
    setCaption(QStringLiteral("Validacion de Costos"));

    auto *layout = new QVBoxLayout(this);
    auto *instruction = ui::addNamed<QLabel>(layout, "Label1");
    instruction->setText(kInstruccionCosValida);
    instruction->setWordWrap(true);
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    SetupGrid(m_vsData, costColumns());
    m_vsData->setColWidthTwips(0, 195);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vsData->setSelectionMode(QAbstractItemView::SingleSelection);
    m_vsData->autoSizeCols(1);
    layout->setStretchFactor(m_vsData, 1);
    resize(ui::twips(10800), ui::twips(6000));

    connect(m_vsData, &ui::Grid::cellDoubleClicked, this, &frmMov_CosValida::changeCost);
    connect(m_vsData, &ui::Grid::keyDown, this, [this](QKeyEvent *event) {
        if (isEnterKey(event)) {
            event->accept();
            changeCost();
        }
    });
}

void frmMov_CosValida::onActivate()
{
    Guarded([this] { LoadCostos(); });
}

void frmMov_CosValida::LoadCostos()
{
    const db::Recordset answer =
        RunSql(QStringLiteral("exec vekGetMovInv @opcion='06', @idmovinv=") + db::sqlText(tag()));
    FillGrid(m_vsData, costColumns(), answer);
    m_vsData->setColWidthTwips(0, 195);
    m_vsData->autoSizeCols(1);
}

void frmMov_CosValida::changeCost()
{
    if (!HasCurrentDataRow(m_vsData))
        return;
    const int row = m_vsData->row();
    const std::optional<QString> typed =
        ui::InputBox(QStringLiteral("Ingrese costo a utilizar en moneda local sin impuesto"), QStringLiteral("Costo"));
    // A cancelled box reads as empty text, and only a text that parses above zero gets past the
    // check below.
    const double cost = ParseAmount(typed.value_or(QString()));
    // A cost below zero is no cost either: it would value the stock negative.
    if (cost <= 0) {
        ShowError(QStringLiteral("No se recibio un costo válido!"));
        return;
    }
    Guarded([&] {
        // The line is found by its IdTabla, sent as a bare integer. Modificado='S' marks the cost
        // as set by the user, which the instruction text says is kept when the movement is
        // updated.
        RunSql(QStringLiteral("Update Mov_Inventario_Tem Set CostoEntrada=") + db::sqlNum(cost) +
               QStringLiteral(", Modificado='S' Where IdTabla=") +
               consultas::bareInteger(m_vsData->text(row, kColIdTabla)));
        // The next load shows what the server kept.
        m_vsData->setValue(row, kColAjuste, cost);
    });
}

// With no caller form recorded, closing does nothing more.
void frmMov_CosValida::onUnload()
{
    if (QWidget *caller = gHand.gCallerForm) {
        caller->setEnabled(true);
        ui::activate(caller);
    }
}

} // namespace qinv
