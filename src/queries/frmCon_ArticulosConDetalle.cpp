#include "queries/frmCon_ArticulosConDetalle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// The lot, its dates and the customs columns stay hidden: a warehouse with
// several lots shows several rows told apart by their quantities.
const DetailColumn kColumns[] = {
    {.header = "IdBodega", .widthTwips = 1080, .source = "IdBodega", .hidden = true},
    {.header = "Bodega", .widthTwips = 3570, .source = "Nombre"},
    {.header = "IdLote", .widthTwips = 1080, .source = "IdLote", .hidden = true},
    {.header = "Lote", .widthTwips = 1845, .source = "Numero_Lote", .hidden = true},
    {.header = "F. Produccion",
     .widthTwips = 1095,
     .source = "FECHA_PRODUCCION",
     .pattern = "dd-MMM-yyyy",
     .whenNull = "N/A",
     .hidden = true},
    {.header = "F. Vencimiento",
     .widthTwips = 1095,
     .source = "FECHA_VENCIMIENTO",
     .pattern = "dd-MMM-yyyy",
     .whenNull = "N/A",
     .hidden = true},
    {.header = "Reservado",
     .widthTwips = 1005,
     .source = "Reservado",
     .pattern = "#,###.##",
     .alignment = Qt::AlignRight},
    {.header = "Disponible",
     .widthTwips = 1005,
     .source = "Disponible",
     .pattern = "#,###.##",
     .alignment = Qt::AlignRight},
    {.header = "Dua", .widthTwips = 1080, .hidden = true},
    {.header = "Fecha Emision", .widthTwips = 1080, .hidden = true},
    {.header = "Fecha Vence", .widthTwips = 1080, .hidden = true},
};

} // namespace

frmCon_ArticulosConDetalle::frmCon_ArticulosConDetalle() : ItemDetailWindow(Opening::Beside)
{
    setObjectName(QStringLiteral("frmCon_ArticulosConDetalle"));
    setCaption(QStringLiteral("Detalle de Existencias"));
    auto *layout = new QVBoxLayout(this);
    auto *keys = new QHBoxLayout;
    m_idArticulo = ui::addNamed<QLabel>(keys, "IdArticulo");
    m_idPresentacion = ui::addNamed<QLabel>(keys, "IdPresentacion");
    keys->addStretch();
    layout->addLayout(keys);
    auto *heading = ui::addNamed<QLabel>(layout, "Label3", QStringLiteral("EXISTENCIA"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_vsData = addGrid(layout, "vsData", 360, kColumns);
    resize(ui::twips(7200), ui::twips(4200));
}

QString frmCon_ArticulosConDetalle::statement() const
{
    // The presentation id goes in without quotes: only a whole number may.
    const QString presentacion = WholeNumberKey(m_idPresentacion->text());
    if (presentacion.isEmpty())
        return {};
    return QStringLiteral("Exec vekGetLotes @OPCION='I', @DETRES='V', @TRANSITO = 'T', @IDARTICULO=") +
           db::sqlText(m_idArticulo->text()) + QStringLiteral(", @IDPRESENTACION=") + presentacion +
           QStringLiteral(",@IDUSUARIO=") + db::sqlText(gLogin.gIdUsuario);
}

} // namespace qinv
