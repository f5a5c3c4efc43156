/*
 * Edits one subfamily of the family whose key and label the list window writes into IDFamiliaSrc
 * and DescripcionSrc. The constructor puts the family row above the boxes, keeps the key box to
 * digits and the description to capitals, and starts the cursor on the code. readRecord fills the
 * code, the description and the audit block from vekGetFamilias. insertStatement and
 * modifyStatement share saveStatement, which sends both keys, the code, the description and the
 * user; they differ only in the option letter. onUnload re-enables the subfamily list.
 */
#include "catalogs/frmCat_FamiliasSubData.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "catalogs/AuditBlock.h"
#include "catalogs/CatalogAnswers.h"
#include "catalogs/HeaderRow.h"
#include "catalogs/frmCat_FamiliasSubCon.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

CatalogEdit::Design designFamiliasSubData()
{
    CatalogEdit::Design d;
    d.name = "frmCat_FamiliasSubData";
    d.caption = QStringLiteral("Sub Familias - Informacion General");
    d.enterMovesOn = false;
    d.answer = CatalogEdit::Design::Answer::Error;
    // Checked without its blanks, sent with them.
    d.trimDescription = false;
    d.readOnce = true;
    // The size is in twips (1440 to the inch): 7800 by 4200 is about 5.4 by 2.9 inches.
    d.widthTwips = 7800;
    d.heightTwips = 4200;
    return d;
}

} // namespace

frmCat_FamiliasSubData::frmCat_FamiliasSubData() : CatalogEdit(designFamiliasSubData())
{
    auto *family = HeaderRow(QStringLiteral("FAMILIA:"),
                             {{&m_IDFamiliaSrc, "IDFamiliaSrc"}, {&m_DescripcionSrc, "DescripcionSrc"}});
    family->setContentsMargins(0, 0, 0, 6);
    // Inserted at index 0, the family row sits above every box.
    bodyLayout()->insertLayout(0, family);

    m_IdSubFamilia = addCodeBox(QStringLiteral("ID:"), "IdSubFamilia");
    m_SubFamiliaID = addBox(QStringLiteral("Código:"), "SubFamiliaID", 5);
    m_Descripcion = addBox(QStringLiteral("Descripción:"), "Descripcion", 50);
    m_audit = new AuditBlock;
    // The audit block goes in at index 2 of the body layout, among the boxes added above.
    bodyLayout()->insertWidget(2, m_audit);

    // The key box takes digits only, so CatalogKey always gets a number or "0".
    InstallDigitFilter(m_IdSubFamilia);
    InstallUpperCase(m_Descripcion);
    setDescriptionBox(m_Descripcion);
    // The cursor starts on the code, because the key is never typed.
    setFirstField(m_SubFamiliaID);
}

void frmCat_FamiliasSubData::onLoad()
{
    CatalogEdit::onLoad();
    // This runs after the base onLoad, so a new record always starts with the key "0".
    if (gHand.gNewRecord)
        m_IdSubFamilia->setText(QStringLiteral("0"));
}

bool frmCat_FamiliasSubData::readRecord()
{
    return ReadRecord(
        [this]() -> QString {
            // Option "04" reads one subfamily by the family key and its own key.
            return db::Exec(QStringLiteral("Exec vekGetFamilias"))
                .text(QStringLiteral("Opcion"), QStringLiteral("04"))
                .num(QStringLiteral("IdFamilia"), CatalogKey(m_IDFamiliaSrc->text()))
                .num(QStringLiteral("IdSubFamilia"), CatalogKey(m_IdSubFamilia->text()));
        },
        [this](const db::Recordset &rs) {
            // A missing value becomes empty text instead of failing the read.
            const QString code = rs[QStringLiteral("SubFamiliaID")].textOr(QString());
            const QString description = rs[QStringLiteral("Descripcion")].textOr(QString());
            // The audit block shows the record's stamps in its Stamped form.
            m_audit->showRecord(rs, AuditBlock::Shown::Stamped);
            m_SubFamiliaID->setText(code);
            m_Descripcion->setText(description);
        });
}

QString frmCat_FamiliasSubData::saveStatement(const QString &option) const
{
    // The statement is joined with ","; the family key is sent with every save, so a subfamily
    // always stays under the family shown in the header.
    return db::Exec(QStringLiteral("EXEC vekSetFamilias"), QStringLiteral(","))
        .num(QStringLiteral("idFAMILIA"), CatalogKey(m_IDFamiliaSrc->text()))
        .num(QStringLiteral("idSUBFAMILIA"), CatalogKey(m_IdSubFamilia->text()))
        .text(QStringLiteral("SubFamiliaID"), m_SubFamiliaID->text())
        .text(QStringLiteral("DESCRIPCION"), m_Descripcion->text())
        .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
        .text(QStringLiteral("OPCION"), option);
}

QString frmCat_FamiliasSubData::insertStatement()
{
    // "X" inserts; the key sent is the "0" set in onLoad.
    return saveStatement(QStringLiteral("X"));
}

QString frmCat_FamiliasSubData::modifyStatement()
{
    // "Y" changes the subfamily named by the key that was read.
    return saveStatement(QStringLiteral("Y"));
}

void frmCat_FamiliasSubData::onUnload()
{
    // The list comes back to use; it lists again when it next becomes active.
    if (auto *list = ui::FormRegistry::find<frmCat_FamiliasSubCon>())
        list->setEnabled(true);
}

} // namespace qinv
