/*
 * Builds the reservations window of one presentation: a bold product label above a ten-column
 * list, and the one statement the window supplies, which asks the server for the reservations of
 * the presentation whose id is in the Tag. When the Tag does not give a whole number, statement
 * returns an empty text instead of a query.
 */
#include "queries/frmCon_Reservas.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"

namespace qinv {

namespace {

// Each column names the answer field it shows and its width in twips; only the date and the
// quantity carry a display pattern, and only the quantity is right-aligned.
const DetailColumn kColumnsReservas[] = {
    {.header = "Tipo", .widthTwips = 600, .source = "TIPO"},
    {.header = "Serie", .widthTwips = 700, .source = "SERIE"},
    {.header = "Numero", .widthTwips = 1000, .source = "NUMERO"},
    {.header = "Fecha", .widthTwips = 1200, .source = "FECHA", .pattern = "dd-MMM-yyyy"},
    {.header = "Usuario", .widthTwips = 1000, .source = "IDUSUARIO"},
    {.header = "Bodega", .widthTwips = 1800, .source = "BODEGA"},
    {.header = "Lote", .widthTwips = 1200, .source = "LOTE"},
    {.header = "Cantidad",
     .widthTwips = 1100,
     .source = "CANTIDAD",
     .pattern = "##,##0.00",
     .alignment = Qt::AlignRight},
    {.header = "Presentacion", .widthTwips = 2200, .source = "PRESENTACION"},
    {.header = "Cliente", .widthTwips = 2500, .source = "CLIENTE"},
};

} // namespace

frmCon_Reservas::frmCon_Reservas() : ItemDetailWindow(Opening::FromCaller)
{
    setObjectName(QStringLiteral("frmCon_Reservas"));
    setCaption(QStringLiteral("Integracion de Reservas"));
    auto *layout = new QVBoxLayout(this);
    m_producto = ui::addNamed<QLabel>(layout, "Producto", QStringLiteral("Label1"));
    QFont bold = m_producto->font();
    bold.setBold(true);
    m_producto->setFont(bold);
    m_lvData = addList(layout, "lvData", kColumnsReservas);
    resize(ui::twips(11000), ui::twips(4800));
}

QString frmCon_Reservas::statement() const
{
    // The Tag goes in without quotes: only a whole number may.
    const QString presentacion = WholeNumberKey(tag());
    // For a Tag of 1532 the text becomes "Exec vekGetReservas @IDPRESENTACION = 1532"; a Tag that
    // gives no whole number yields an empty statement rather than one with nothing after the
    // equals sign.
    if (presentacion.isEmpty())
        return {};
    return QStringLiteral("Exec vekGetReservas @IDPRESENTACION = ") + presentacion;
}

} // namespace qinv
