/*
 * Lists the package catalog and passes a row to the package edit window. The list is read whole
 * with option C and a row is deleted by its key with option E. "Nuevo" writes "Auto.." into the
 * edit window's code and shows it; "Modificar" copies the row's code and both descriptions into
 * the edit window's boxes before showing it, because that window never reads the record itself.
 */
#include "catalogs/frmCat_EmpaquesCon.h"

#include <QLineEdit>

#include "catalogs/CatalogAnswers.h"
#include "catalogs/frmCat_EmpaquesData.h"
#include "platform/db/Sql.h"
#include "platform/ui/ListView.h"

namespace qinv {

namespace {

CatalogList::Design designEmpaquesCon()
{
    CatalogList::Design d;
    d.name = "frmCat_EmpaquesCon";
    d.caption = QStringLiteral("Empaques");
    d.title = QStringLiteral("Empaques");
    // The column order fixes the subitem indexes read in openSelected: 1 is the description, 2 the
    // English description.
    d.columns = {{QStringLiteral("Codigo"), QStringLiteral("idEmpaque"), 1200},
                 {QStringLiteral("Descripcion"), QStringLiteral("DESCRIPCION"), 3600},
                 {QStringLiteral("Desc. Ingles"), QStringLiteral("DescIng"), 2400}};
    return d;
}

} // namespace

frmCat_EmpaquesCon::frmCat_EmpaquesCon() : CatalogList(designEmpaquesCon()) {}

QString frmCat_EmpaquesCon::listStatement()
{
    return db::Exec(QStringLiteral("EXEC vekGetEmpaques")).text(QStringLiteral("OPCION"), QStringLiteral("C"));
}

QString frmCat_EmpaquesCon::deleteStatement(int row)
{
    // The key is the row's first column, sent as a number through CatalogKey.
    return db::Exec(QStringLiteral("EXEC vekSetEmpaques"), QStringLiteral(","))
        .num(QStringLiteral("idEmpaque"), CatalogKey(list()->text(row)))
        .text(QStringLiteral("OPCION"), QStringLiteral("E"));
}

void frmCat_EmpaquesCon::openNew()
{
    // A new record, with the list disabled while the edit window is open.
    handOver(true, true);
    auto &edit = ui::form<frmCat_EmpaquesData>();
    edit.IdEmpaque()->setText(QStringLiteral("Auto.."));
    edit.showForm();
}

void frmCat_EmpaquesCon::openSelected(int row)
{
    // A change; the false second argument leaves the list enabled, so another "Modificar" refills
    // the already open edit window.
    handOver(false, false);
    auto &edit = ui::form<frmCat_EmpaquesData>();
    edit.IdEmpaque()->setText(list()->text(row));
    edit.Descripcion()->setText(list()->subItem(row, 1));
    edit.DescIng()->setText(list()->subItem(row, 2));
    edit.showForm();
}

} // namespace qinv
