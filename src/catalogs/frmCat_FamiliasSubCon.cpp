/*
 * Lists the subfamilies of the family held in the header labels, and opens their edit and
 * item-assignment windows. The constructor adds the family row and an "Articulos" row button;
 * listStatement and deleteStatement both take the family key from m_IdFamilia. openNew and
 * openSelected both go through openEdit, which passes the key and both family labels to
 * frmCat_FamiliasSubData. openArticulos disables this window before showing frmCat_FamiliasSubArt,
 * and onUnload re-enables and activates frmCat_FamiliasCon if it is still open.
 */
#include "catalogs/frmCat_FamiliasSubCon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogs/CatalogAnswers.h"
#include "catalogs/HeaderRow.h"
#include "catalogs/frmCat_FamiliasCon.h"
#include "catalogs/frmCat_FamiliasSubArt.h"
#include "catalogs/frmCat_FamiliasSubData.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Column 1 holds the code (SUBFAMILIAID); the key comes from list()->text(row), in the column
// listed first.
constexpr int colCodigoFamiliasSubCon = 1;

CatalogList::Design designFamiliasSubCon()
{
    CatalogList::Design d;
    d.name = "frmCat_FamiliasSubCon";
    d.caption = QStringLiteral("Sub Familias");
    d.title = QStringLiteral("Sub Familias");
    d.columns = {{QStringLiteral("ID"), QStringLiteral("idSUBFAMILIA"), 900},
                 {QStringLiteral("Codigo"), QStringLiteral("SUBFAMILIAID"), 1200},
                 {QStringLiteral("Sub Familia"), QStringLiteral("DESCRIPCION"), 4200}};
    d.newCaption = QStringLiteral("Nueva");
    // The list is sorted by code when it loads, and the empty sortColumns lets no header sort it.
    d.sortAtLoad = colCodigoFamiliasSubCon;
    d.sortColumns = {};
    return d;
}

} // namespace

frmCat_FamiliasSubCon::frmCat_FamiliasSubCon() : CatalogList(designFamiliasSubCon())
{
    auto *family =
        HeaderRow(QStringLiteral("FAMILIA:"), {{&m_IdFamilia, "IdFamilia"}, {&m_Descripcion, "Descripcion"}});
    headerLayout()->addLayout(family);
    m_cArticulos = addRowButton("cArticulos", QStringLiteral("Articulos"), [this](int row) { openArticulos(row); });
}

QString frmCat_FamiliasSubCon::selectedKey() const
{
    const int row = selectedRow();
    return row >= 0 ? list()->text(row) : QString();
}

QString frmCat_FamiliasSubCon::selectedCode() const
{
    const int row = selectedRow();
    return row >= 0 ? list()->subItem(row, colCodigoFamiliasSubCon) : QString();
}

void frmCat_FamiliasSubCon::onActivate()
{
    // The button is hidden before the base activation lists the subfamilies.
    if (gSys.gStrucAP == QLatin1String("1"))
        m_cArticulos->hide();
    CatalogList::onActivate();
}

QString frmCat_FamiliasSubCon::listStatement()
{
    // Option "G" lists the family's subfamilies; the family key goes out as text, exactly as the
    // label shows it.
    return db::Exec(QStringLiteral("EXEC vekGetFamilias"))
        .text(QStringLiteral("IDFAMILIA"), m_IdFamilia->text())
        .text(QStringLiteral("OPCION"), QStringLiteral("G"));
}

QString frmCat_FamiliasSubCon::deleteStatement(int row)
{
    // Option "Z" deletes one subfamily, named by both keys, each turned into a number by
    // CatalogKey.
    return db::Exec(QStringLiteral("EXEC vekSetFamilias"), QStringLiteral(","))
        .num(QStringLiteral("idSUBFAMILIA"), CatalogKey(list()->text(row)))
        .num(QStringLiteral("idFAMILIA"), CatalogKey(m_IdFamilia->text()))
        .text(QStringLiteral("OPCION"), QStringLiteral("Z"));
}

void frmCat_FamiliasSubCon::openNew()
{
    openEdit(true, QString());
}

void frmCat_FamiliasSubCon::openSelected(int row)
{
    openEdit(false, list()->text(row));
}

void frmCat_FamiliasSubCon::openEdit(bool newRecord, const QString &key)
{
    // The hand-over comes before the edit window is fetched and shown, so its state is in place
    // when that window loads.
    handOver(newRecord, true);
    auto &edit = ui::form<frmCat_FamiliasSubData>();
    // A new subfamily gets no key from here; the edit window's onLoad puts "0" in it.
    if (!newRecord)
        edit.IdSubFamilia()->setText(key);
    edit.IDFamiliaSrc()->setText(m_IdFamilia->text());
    edit.DescripcionSrc()->setText(m_Descripcion->text());
    edit.showForm();
}

void frmCat_FamiliasSubCon::openArticulos(int row)
{
    setEnabled(false);
    auto &assignment = ui::form<frmCat_FamiliasSubArt>();
    // The caption joins the family label and the row's code, e.g. "01 - HERRAMIENTAS" and "003"
    // give "01 - HERRAMIENTAS - 003".
    assignment.setCaption(m_Descripcion->text() + QStringLiteral(" - ") + list()->subItem(row, colCodigoFamiliasSubCon));
    assignment.showForm();
}

void frmCat_FamiliasSubCon::onUnload()
{
    // Nothing happens if the family list has already closed.
    if (auto *families = ui::FormRegistry::find<frmCat_FamiliasCon>()) {
        families->setEnabled(true);
        ui::activate(families);
    }
}

} // namespace qinv
