/*
 * Sets up a PickList of item families, sorted at load and by header clicks. Its statement,
 * vekGetFamilias with OPCION 'A', takes no search text, so every load sends the same statement; it
 * is kept in gDb.gSqlText.
 */
#include "lookups/frmCon_Familias.h"

#include "platform/db/Sql.h"
#include "shell/Session.h"

namespace qinv {

namespace {

PickList::Design designFamilias()
{
    PickList::Design d;
    d.name = "frmCon_Familias";
    d.caption = QStringLiteral("Consulta de Familias");
    d.columns = {{QStringLiteral("CODIGO"), QStringLiteral("IDFAMILIA"), 1500},
                 {QStringLiteral("DESCRIPCION"), QStringLiteral("DESCRIPCION"), 5000}};
    d.sortAtLoad = 1;
    d.headerSort = true;
    return d;
}

} // namespace

frmCon_Familias::frmCon_Familias() : PickList(designFamilias()) {}

QString frmCon_Familias::statement()
{
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetFamilias")).text(QStringLiteral("OPCION"), QStringLiteral("A"));
    return gDb.gSqlText;
}

} // namespace qinv
