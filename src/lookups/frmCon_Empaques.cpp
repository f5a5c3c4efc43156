/*
 * Sets up a PickList of packages with an upper-case search box named Busqueda. Its statement is
 * vekGetEmpaques, option A, with the search text as CONSULTA, stored in gDb.gSqlText before it is
 * returned.
 */
#include "lookups/frmCon_Empaques.h"

#include "platform/db/Sql.h"
#include "shell/Formato.h"
#include "shell/Session.h"

namespace qinv {

namespace {

PickList::Design designEmpaques()
{
    PickList::Design d;
    d.name = "frmCon_Empaques";
    d.caption = QStringLiteral("Consulta de Empaques");
    d.columns = {{QStringLiteral("CODIGO"), QStringLiteral("IDEMPAQUE"), 1500},
                 {QStringLiteral("DESCRIPCION"), QStringLiteral("DESCRIPCION"), 5000}};
    d.searchBox = "Busqueda";
    d.searchCase = PickList::SearchCase::Upper;
    return d;
}

} // namespace

frmCon_Empaques::frmCon_Empaques() : PickList(designEmpaques()) {}

QString frmCon_Empaques::statement()
{
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetEmpaques"))
                       .text(QStringLiteral("OPCION"), QStringLiteral("A"))
                       .text(QStringLiteral("CONSULTA"), TrimBlanks(searchText()));
    return gDb.gSqlText;
}

} // namespace qinv
