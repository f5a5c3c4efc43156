/*
 * Lists units of measure for the search text and opens the edit window for a new or a selected
 * unit. listStatement sends the search box text with option "A", and deleteStatement sends the
 * row's key with option "E". openNew writes the placeholder code before showing the edit window.
 * openSelected opens the edit window without a key, because frmCat_MedidasData reads the selection
 * itself through selectedKey.
 */
#include "catalogs/frmCat_MedidasCon.h"

#include <QLineEdit>

#include "catalogs/CatalogAnswers.h"
#include "catalogs/frmCat_MedidasData.h"
#include "platform/db/Sql.h"
#include "platform/ui/ListView.h"

namespace qinv {

namespace {

CatalogList::Design designMedidasCon()
{
    CatalogList::Design d;
    d.name = "frmCat_MedidasCon";
    d.caption = QStringLiteral("Medidas");
    d.title = QStringLiteral("Medidas");
    d.columns = {{QStringLiteral("CODIGO"), QStringLiteral("idMEDIDA"), 1200},
                 {QStringLiteral("DESCRIPCION"), QStringLiteral("DESCRIPCION"), 3600},
                 {QStringLiteral("Factor"), QStringLiteral("FACTOR"), 1800}};
    d.newCaption = QStringLiteral("Nueva");
    d.search = {"Consulta", false, true};
    d.loadOnActivate = false;
    return d;
}

} // namespace

frmCat_MedidasCon::frmCat_MedidasCon() : CatalogList(designMedidasCon()) {}

QString frmCat_MedidasCon::selectedKey() const
{
    const int row = selectedRow();
    // The key is the row's first-column text, as selected.
    return row >= 0 ? list()->text(row) : QString();
}

QString frmCat_MedidasCon::listStatement()
{
    // The search goes out as typed: neither capitals nor trimming.
    return db::Exec(QStringLiteral("EXEC vekGetMedidas"))
        .text(QStringLiteral("OPCION"), QStringLiteral("A"))
        .text(QStringLiteral("Consulta"), searchText());
}

QString frmCat_MedidasCon::deleteStatement(int row)
{
    // Option "E" deletes the unit whose key CatalogKey takes from the row.
    return db::Exec(QStringLiteral("EXEC vekSetMedidas"), QStringLiteral(","))
        .num(QStringLiteral("idMEDIDA"), CatalogKey(list()->text(row)))
        .text(QStringLiteral("OPCION"), QStringLiteral("E"));
}

void frmCat_MedidasCon::openNew()
{
    handOver(true, true);
    auto &edit = ui::form<frmCat_MedidasData>();
    // A new unit shows only a placeholder; insertStatement sends no code, so the server assigns
    // one.
    edit.IdMedida()->setText(QStringLiteral("Auto.."));
    edit.showForm();
}

void frmCat_MedidasCon::openSelected(int)
{
    // An open edit window only comes to the front, with the unit it holds.
    if (auto *open = ui::FormRegistry::find<frmCat_MedidasData>()) {
        // Returning here skips the hand-over, so what was typed in that window is kept.
        open->showForm();
        return;
    }
    handOver(false, false);
    auto &edit = ui::form<frmCat_MedidasData>();
    // A unit that could not be read closed its window while loading.
    if (!edit.isUnloading())
        edit.showForm();
}

} // namespace qinv
