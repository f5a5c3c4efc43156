/*
 * Lists the subfamilies of one family in a two-column pick list, with a bold heading above the
 * list that shows the family's code and description. The heading's code label is the statement's
 * only input, so setFamily must run before the list fills.
 */
#include "lookups/frmCon_SubFamilias.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "shell/Session.h"

namespace qinv {

namespace {

PickList::Design designSubFamilias()
{
    PickList::Design d;
    d.name = "frmCon_SubFamilias";
    d.caption = QStringLiteral("Consulta de Sub Familias");
    // The CODIGO column reads the answer's IDSUBFAMILIA field and DESCRIPCION reads DESCRIPCION.
    d.columns = {{QStringLiteral("CODIGO"), QStringLiteral("IDSUBFAMILIA"), 1500},
                 {QStringLiteral("DESCRIPCION"), QStringLiteral("DESCRIPCION"), 5000}};
    d.sortAtLoad = 1;
    d.headerSort = true;
    return d;
}

} // namespace

frmCon_SubFamilias::frmCon_SubFamilias() : PickList(designSubFamilias())
{
    auto *heading = ui::named<QFrame>("Shape1");
    heading->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(heading);
    auto *title = ui::addNamed<QLabel>(row, "Label1", QStringLiteral("FAMILIA:"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_IDFamilia = ui::addNamed<QLabel>(row, "IDFamilia");
    m_Descripcion = ui::addNamed<QLabel>(row, "Descripcion");
    row->addStretch();
    // Inserting at index 0 of the top layout places the heading above everything PickList put
    // there.
    topLayout()->insertWidget(0, heading);
}

void frmCon_SubFamilias::setFamily(const QString &code, const QString &description)
{
    m_IDFamilia->setText(code);
    m_Descripcion->setText(description);
}

QString frmCon_SubFamilias::statement()
{
    // The family code comes from the IDFamilia caption that setFamily writes. The text is also
    // kept in gDb.gSqlText before it is returned.
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetFamilias"))
                       .text(QStringLiteral("OPCION"), QStringLiteral("B"))
                       .text(QStringLiteral("IDFAMILIA"), m_IDFamilia->text());
    return gDb.gSqlText;
}

} // namespace qinv
