/*
 * Builds the transit detail window: one grid of purchase orders, with its columns from kColumns,
 * which the ItemDetailWindow base fills from the statement this class returns. The presentation id
 * for that statement is read from the window's tag. The grid is not managed by a layout: it sits
 * at a fixed offset, and resizeEvent keeps it a fixed margin smaller than the window.
 */
#include "queries/frmCon_ArtTransito.h"

#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Formato.h"

namespace qinv {

namespace {

constexpr auto kDate = Qt::AlignHCenter;
constexpr auto kNumber = Qt::AlignRight;

// Each entry names in source the recordset field the column shows. Dates use a day-month-year
// pattern and are centred; quantity and kilos use a two-decimal pattern and are right-aligned.
const DetailColumn kColumns[] = {
    {.header = "Orden", .widthTwips = 960, .source = "OC"},
    {.header = "Fecha de Orden", .widthTwips = 1320, .source = "Fecha", .pattern = "dd-MMM-yyyy", .alignment = kDate},
    {.header = "Fecha Proyectada", .widthTwips = 960, .source = "FDP", .pattern = "dd-MMM-yyyy", .alignment = kDate},
    {.header = "Fecha de Arribo", .widthTwips = 1425, .source = "FDA", .pattern = "dd-MMM-yyyy", .alignment = kDate},
    {.header = "Proveedor", .widthTwips = 960, .source = "Proveedor"},
    {.header = "Presentacion", .widthTwips = 1335, .source = "Presentacion"},
    {.header = "Cantidad", .widthTwips = 960, .source = "Cantidad", .pattern = "##,##0.00", .alignment = kNumber},
    {.header = "Kilos", .widthTwips = 960, .source = "Kilos", .pattern = "##,##0.00", .alignment = kNumber},
    {.header = "Estatus", .widthTwips = 960, .source = "Estatus"},
    {.header = "% Pagado", .widthTwips = 960, .source = "PPagado"},
    {.header = "Termino de Pago", .widthTwips = 960, .source = "TerminoDePago"},
    {.header = "Observaciones Estatus", .widthTwips = 960, .source = "NotasEstatus"},
    {.header = "Observaciones Orden", .widthTwips = 1980, .source = "NotasInternas"},
};

// The grid keeps these margins of the window when it is resized.
constexpr int kWidthMarginTwips = 330;
constexpr int kHeightMarginTwips = 660;
constexpr int kGridLeftTwips = 120;
constexpr int kGridTopTwips = 120;

} // namespace

frmCon_ArtTransito::frmCon_ArtTransito() : ItemDetailWindow(Opening::FromCaller)
{
    setObjectName(QStringLiteral("frmCon_ArtTransito"));
    setCaption(QStringLiteral("Detalle de Transitos"));
    // The grid follows the window by the resize rule, not by a layout.
    auto *holder = new QVBoxLayout;
    m_vsTransito = addGrid(holder, "vsTransito", 120, kColumns);
    m_vsTransito->setParent(this);
    delete holder;
    m_vsTransito->move(ui::twips(kGridLeftTwips), ui::twips(kGridTopTwips));
    resize(ui::twips(14400), ui::twips(5400));
}

QString frmCon_ArtTransito::statement() const
{
    // The tag is parsed as an amount and written by sqlNum, so the id goes in as a number rather
    // than as quoted text.
    return QStringLiteral("Exec vekGetArt @Opcion='08', @IdPresentacion=") + db::sqlNum(ParseAmount(tag()));
}

void frmCon_ArtTransito::resizeEvent(QResizeEvent *event)
{
    ItemDetailWindow::resizeEvent(event);
    // A minimized window keeps the grid's last size instead of shrinking it by the margins.
    if (isMinimized())
        return;
    // For example, the starting window of 14400 by 5400 twips gives a grid of 14070 by 4740 twips.
    m_vsTransito->resize(width() - ui::twips(kWidthMarginTwips), height() - ui::twips(kHeightMarginTwips));
}

} // namespace qinv
