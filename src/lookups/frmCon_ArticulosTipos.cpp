/*
 * Sets up a PickList of item types for gHand.gPickIdArticulo, with statement vekGetArticulos
 * OPCION 'D'. It adds F12 on the list: releasing the key calls refreshTypes, which runs
 * vekSetArticulos option Q for the same item inside Guarded and reloads the list only when that
 * call succeeded.
 */
#include "lookups/frmCon_ArticulosTipos.h"

#include <QKeyEvent>

#include "platform/db/Sql.h"
#include "platform/ui/ListView.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

PickList::Design designArticulosTipos()
{
    PickList::Design d;
    d.name = "frmCon_ArticulosTipos";
    d.caption = QStringLiteral("Consulta de Tipos de Articulos");
    d.columns = {{QStringLiteral("CODIGO"), QStringLiteral("IDTIPOARTICULO"), 1500},
                 {QStringLiteral("DESCRIPCION"), QStringLiteral("DESCRIPCION"), 5000}};
    d.sortAtLoad = 1;
    d.headerSort = true;
    return d;
}

} // namespace

frmCon_ArticulosTipos::frmCon_ArticulosTipos() : PickList(designArticulosTipos())
{
    // The PickList base constructor has already built the list before this body runs, so list() is
    // valid here.
    connect(list(), &ui::ListView::keyUp, this, &frmCon_ArticulosTipos::onListKeyUp);
}

QString frmCon_ArticulosTipos::statement()
{
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetArticulos"))
                       .text(QStringLiteral("OPCION"), QStringLiteral("D"))
                       .text(QStringLiteral("IDARTICULO"), gHand.gPickIdArticulo);
    return gDb.gSqlText;
}

void frmCon_ArticulosTipos::onListKeyUp(QKeyEvent *event)
{
    // Other keys return without being accepted and are left to the list.
    if (event->key() != Qt::Key_F12)
        return;
    event->accept();
    refreshTypes();
}

void frmCon_ArticulosTipos::refreshTypes()
{
    // Spaced as the server has always received it; the answer, if any, is not read.
    const bool done = Guarded([] {
        RunSql(QStringLiteral("EXEC vekSetArticulos @OPCION = 'Q', @IDARTICULO = ") +
               db::sqlText(gHand.gPickIdArticulo));
    });
    // A failed call leaves the current rows shown and does not reload them.
    if (done)
        reload();
}

} // namespace qinv
