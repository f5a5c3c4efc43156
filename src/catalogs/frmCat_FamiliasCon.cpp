/*
 * Lists the families that match the search box, deletes one by its key, and opens either the
 * family edit window or the subfamily list for a row. The list is read with option C and the
 * current search text; a delete sends the row's first column as the key with option E. Both edit
 * paths disable this list through handOver, and opening the subfamilies disables it directly; the
 * family edit window enables and activates it again when it unloads.
 */
#include "catalogs/frmCat_FamiliasCon.h"

#include <QLabel>
#include <QLineEdit>

#include "catalogs/CatalogAnswers.h"
#include "catalogs/frmCat_FamiliasData.h"
#include "catalogs/frmCat_FamiliasSubCon.h"
#include "platform/db/Sql.h"
#include "platform/ui/ListView.h"

namespace qinv {

namespace {

// Subitem indexes: 1 is the user code and 2 the description; column 0, the key, is read with
// text().
constexpr int colCodigoFamiliasCon = 1;
constexpr int colFamilia = 2;

CatalogList::Design designFamiliasCon()
{
    CatalogList::Design d;
    d.name = "frmCat_FamiliasCon";
    d.caption = QStringLiteral("CATALOGO DE FAMILIAS");
    d.title = QStringLiteral("Familias");
    d.columns = {{QStringLiteral("ID"), QStringLiteral("idFAMILIA"), 900},
                 {QStringLiteral("Codigo"), QStringLiteral("FAMILIAID"), 1200, QStringLiteral("N/A")},
                 {QStringLiteral("Familia"), QStringLiteral("DESCRIPCION"), 4200}};
    d.search = {"tConsulta", true, false};
    // Sorted by the user code once at load, and the empty sortColumns keeps that order.
    d.sortAtLoad = colCodigoFamiliasCon;
    // A header click keeps the order of the codes.
    d.sortColumns = {};
    return d;
}

} // namespace

frmCat_FamiliasCon::frmCat_FamiliasCon() : CatalogList(designFamiliasCon())
{
    addRowButton("cFiltros", QStringLiteral("Sub Familias"), [this](int row) { openSubFamilias(row); });
}

QString frmCat_FamiliasCon::listStatement()
{
    return db::Exec(QStringLiteral("EXEC vekGetFamilias"))
        .text(QStringLiteral("CONSULTA"), searchText())
        .text(QStringLiteral("OPCION"), QStringLiteral("C"));
}

QString frmCat_FamiliasCon::deleteStatement(int row)
{
    return db::Exec(QStringLiteral("EXEC vekSetFamilias"), QStringLiteral(","))
        .num(QStringLiteral("idFAMILIA"), CatalogKey(list()->text(row)))
        .text(QStringLiteral("OPCION"), QStringLiteral("E"));
}

void frmCat_FamiliasCon::openNew()
{
    handOver(true, true);
    ui::form<frmCat_FamiliasData>().showForm();
}

void frmCat_FamiliasCon::openSelected(int row)
{
    // A change, not a new family; the list stays disabled until the edit window closes.
    handOver(false, true);
    auto &edit = ui::form<frmCat_FamiliasData>();
    edit.IdFamilia()->setText(list()->text(row));
    // The family is read when the window first becomes active.
    edit.showForm();
}

void frmCat_FamiliasCon::openSubFamilias(int row)
{
    // Disabled while the subfamily list is open on this family.
    setEnabled(false);
    auto &sub = ui::form<frmCat_FamiliasSubCon>();
    sub.IdFamilia()->setText(list()->text(row));
    // The heading joins code and description, e.g. code F01 and family HERRAMIENTAS give "F01 -
    // HERRAMIENTAS".
    sub.Descripcion()->setText(list()->subItem(row, colCodigoFamiliasCon) + QStringLiteral(" - ") +
                               list()->subItem(row, colFamilia));
    sub.showForm();
}

} // namespace qinv
