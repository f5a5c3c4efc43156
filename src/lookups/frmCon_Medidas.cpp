/*
 * Sets up a PickList of units of measure with an upper-case search box, not loaded on activation.
 * Its statement is vekGetMedidas, option A, with the search text after TrimBlanks, stored in
 * gDb.gSqlText before it is returned.
 */
#include "lookups/frmCon_Medidas.h"

#include "platform/db/Sql.h"
#include "shell/Formato.h"
#include "shell/Session.h"

namespace qinv {

namespace {

PickList::Design designMedidas()
{
    PickList::Design d;
    d.name = "frmCon_Medidas";
    d.caption = QStringLiteral("Consulta de Medidas");
    d.columns = {{QStringLiteral("Codigo"), QStringLiteral("IDMEDIDA"), 1500},
                 {QStringLiteral("Medida"), QStringLiteral("DESCRIPCION"), 4000},
                 {QStringLiteral("Factor"), QStringLiteral("Factor"), 1200, Qt::AlignRight}};
    d.searchBox = "Busqueda";
    d.searchCase = PickList::SearchCase::Upper;
    d.loadOnActivate = false;
    return d;
}

} // namespace

frmCon_Medidas::frmCon_Medidas() : PickList(designMedidas()) {}

QString frmCon_Medidas::statement()
{
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetMedidas"))
                       .text(QStringLiteral("OPCION"), QStringLiteral("A"))
                       .text(QStringLiteral("CONSULTA"), TrimBlanks(searchText()));
    return gDb.gSqlText;
}

} // namespace qinv
