/*
 * Lists the movement types the logged-in user may use, read when the window loads. Activating a
 * row renames the movement list window after that type's description, hides this chooser and shows
 * the list. Unloading brings the menu back if it is open.
 */
#include "movements/frmMov_Seleccion.h"

#include <QVBoxLayout>

#include "movements/frmMov_Con.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv {

frmMov_Seleccion::frmMov_Seleccion()
{
    setObjectName(QStringLiteral("frmMov_Seleccion"));
    setCaption(QStringLiteral("Seleccion de Movimientos"));
    auto *layout = new QVBoxLayout(this);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("CODIGO"), 1000);
    m_lvData->addColumn(QStringLiteral("MOVIMIENTO"), 4000);
    m_lvData->addColumn(QStringLiteral("TIPO"), 1000);
    resize(ui::twips(6600), ui::twips(5400));
    connect(m_lvData, &ui::ListView::itemActivated, this, &frmMov_Seleccion::choose);
}

void frmMov_Seleccion::onLoad()
{
    Guarded([this] {
        // Option 'M' with the user's id, quoted by sqlText; the list is cleared first, so a reload
        // replaces the rows rather than adding to them.
        const db::Recordset answer =
            RunSql(QStringLiteral("EXEC vekGetMovInvTipos @OPCION = 'M',@IDUSUARIO=") + db::sqlText(gLogin.gIdUsuario));
        m_lvData->clear();
        m_lvData->addItems(ColumnTexts(
            answer, {QStringLiteral("IDMOVIMIENTO"), QStringLiteral("DESCRIPCION"), QStringLiteral("TIPO")}));
    });
}

void frmMov_Seleccion::choose(int row)
{
    // An empty list, or an activation with no row (negative index), does nothing.
    if (m_lvData->count() < 1 || row < 0)
        return;
    auto &list = ui::form<frmMov_Con>();
    // Column 1 holds the DESCRIPTION, which becomes the list's caption.
    list.setCaption(m_lvData->subItem(row, 1));
    hide();
    list.showForm();
}

void frmMov_Seleccion::onUnload()
{
    // The menu is shown again only when it is still open.
    if (ui::Form *menu = FindOpenWindow(QStringLiteral("frmMenu")))
        menu->show();
}

} // namespace qinv
