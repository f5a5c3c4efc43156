#include "catalogs/frmCat_EmpaquesData.h"

#include <QLineEdit>

#include "catalogs/CatalogAnswers.h"
#include "platform/db/Sql.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

CatalogEdit::Design designEmpaquesData()
{
    CatalogEdit::Design d;
    d.name = "frmCat_EmpaquesData";
    d.caption = QStringLiteral("Empaques - Informacion General");
    d.insertedQuestion = QStringLiteral("EMPAQUE INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO EMPAQUE?");
    d.modifiedInfo = QStringLiteral("EMPAQUE MODIFICADO EXITOSAMENTE");
    d.quickAdd = {QStringLiteral("IDEMPAQUE"), QStringLiteral("IdEmpaque"), QStringLiteral("EmpaqueDescripcion")};
    return d;
}

} // namespace

frmCat_EmpaquesData::frmCat_EmpaquesData() : CatalogEdit(designEmpaquesData())
{
    m_IdEmpaque = addCodeBox(QStringLiteral("Codigo:"), "IdEmpaque");
    m_Descripcion = addBox(QStringLiteral("Descripcion:"), "Descripcion", 50);
    m_DescIng = addBox(QStringLiteral("Desc. Ingles:"), "DescIng", 50);
    InstallUpperCase(m_Descripcion);
    InstallUpperCase(m_DescIng);
    setDescriptionBox(m_Descripcion);
    // Only the description gives up on Esc; the English description keeps it.
    closeOnEsc(m_Descripcion);
}

QString frmCat_EmpaquesData::insertStatement()
{
    return db::Exec(QStringLiteral("EXEC vekSetEmpaques"), QStringLiteral(","))
        .text(QStringLiteral("DESCRIPCION"), m_Descripcion->text())
        .text(QStringLiteral("DESCING"), m_DescIng->text())
        .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
        .text(QStringLiteral("OPCION"), QStringLiteral("A"));
}

QString frmCat_EmpaquesData::modifyStatement()
{
    // The key goes first with blanks around its "=", as the server has always
    // received it; the change carries no user.
    return QStringLiteral("EXEC vekSetEmpaques @IDEmpaque = ") + db::sqlNum(CatalogKey(m_IdEmpaque->text())) +
           QStringLiteral(",@DESCRIPCION=") + db::sqlText(m_Descripcion->text()) + QStringLiteral(",@DESCING=") +
           db::sqlText(m_DescIng->text()) + QStringLiteral(",@OPCION='M'");
}

void frmCat_EmpaquesData::clearForAnother()
{
    // The English description stays for the next package.
    m_IdEmpaque->setText(QStringLiteral("Auto..."));
    m_Descripcion->clear();
}

} // namespace qinv
