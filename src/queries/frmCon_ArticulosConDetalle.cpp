/*
 * Builds the stock detail window: two labels that the caller fills with the item and presentation
 * ids, a bold heading, and a stock grid. The ItemDetailWindow base fills the grid from the
 * statement this class builds out of those labels. The window opens with Opening::Beside.
 */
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
    m_vsData = addGrid(layout, "vsData", 360, StockGridColumns());
    resize(ui::twips(7200), ui::twips(4200));
}

QString frmCon_ArticulosConDetalle::statement() const
{
    // The presentation id goes in without quotes: only a whole number may.
    const QString presentacion = WholeNumberKey(m_idPresentacion->text());
    // When the label does not hold a whole number, an empty statement is returned instead of a
    // query.
    if (presentacion.isEmpty())
        return {};
    // The item id and the user id go in quoted as text; the presentation id goes in unquoted.
    return QStringLiteral("Exec vekGetLotes @OPCION='I', @DETRES='V', @TRANSITO = 'T', @IDARTICULO=") +
           db::sqlText(m_idArticulo->text()) + QStringLiteral(", @IDPRESENTACION=") + presentacion +
           QStringLiteral(",@IDUSUARIO=") + db::sqlText(gLogin.gIdUsuario);
}

} // namespace qinv
