/*
 * Edits one family: its key, its user code, its description and an accounting account checked by
 * AccountBox, with an audit block that shows the stored record. onLoad uses gStrucAP to decide
 * whether the key box is typed or fixed at "0". readRecord fills the boxes from option 01 of
 * vekGetFamilias, and checkSave holds a save back after an unknown account. insertStatement and
 * modifyStatement build the two writes, while clearForAnother and focusForAnother prepare the next
 * new family. Unloading enables and activates the family list again if it is still open.
 */
#include "catalogs/frmCat_FamiliasData.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "catalogs/AccountBox.h"
#include "catalogs/AuditBlock.h"
#include "catalogs/CatalogAnswers.h"
#include "catalogs/frmCat_FamiliasCon.h"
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

CatalogEdit::Design designFamiliasData()
{
    CatalogEdit::Design d;
    d.name = "frmCat_FamiliasData";
    d.caption = QStringLiteral("Familias - Informacion General");
    d.insertedQuestion = QStringLiteral("FAMILIA INGRESADA EXITOSAMENTE, DESEA INGRESAR OTRA FAMILIA?");
    d.modifiedInfo = QStringLiteral("FAMILIA MODIFICADA EXITOSAMENTE");
    d.escMovesBack = true;
    d.readOnce = true;
    d.widthTwips = 7800;
    d.heightTwips = 4200;
    return d;
}

} // namespace

frmCat_FamiliasData::frmCat_FamiliasData() : CatalogEdit(designFamiliasData())
{
    m_IdFamilia = addBox(QStringLiteral("ID:"), "IdFamilia", 5);
    m_FamiliaID = addBox(QStringLiteral("Código:"), "FamiliaID", 5);
    m_Descripcion = addBox(QStringLiteral("Descripción:"), "Descripcion", 50);
    auto *cuenta = ui::named<QLineEdit>("IdCuenta");
    m_CuentaConta = ui::named<QLabel>("CuentaConta", QStringLiteral("[]"));
    // AccountBox pairs the account box with the label that shows the account's name.
    m_account = new AccountBox(cuenta, m_CuentaConta);
    addRow(QStringLiteral("Cuenta Contable:"), cuenta, m_CuentaConta);
    m_audit = new AuditBlock;
    // The audit block sits second in the body layout.
    bodyLayout()->insertWidget(1, m_audit);

    InstallDigitFilter(m_IdFamilia);
    InstallSelectOnFocus(m_FamiliaID);
    InstallSelectOnFocus(m_Descripcion);
    InstallUpperCase(m_Descripcion);
    setDescriptionBox(m_Descripcion);
    // Leaving the account box for "Salir" skips the check, so the window can still be closed while
    // the account is unknown.
    m_account->checkOnLeave({findChild<QWidget *>(QStringLiteral("btRegresar"))});
}

QLineEdit *frmCat_FamiliasData::IdCuenta() const
{
    return m_account->box();
}

bool frmCat_FamiliasData::serverGivesKey() const
{
    // Only gStrucAP "1" means the server assigns the key; any other value, empty included, means
    // the key is typed.
    return gSys.gStrucAP == QLatin1String("1");
}

void frmCat_FamiliasData::onLoad()
{
    CatalogEdit::onLoad();
    // The key box is enabled only for a new family with a typed key; for a change the key is
    // always shown disabled.
    const bool typedKey = gHand.gNewRecord && !serverGivesKey();
    m_IdFamilia->setEnabled(typedKey);
    // A new family under a server-given key sends 0 as its key.
    if (gHand.gNewRecord && serverGivesKey())
        m_IdFamilia->setText(QStringLiteral("0"));
    // The focus starts on the key when it is typed, otherwise on the user code.
    setFirstField(typedKey ? m_IdFamilia : m_FamiliaID);
}

bool frmCat_FamiliasData::readRecord()
{
    // ReadRecord takes two steps: the statement that reads the family by its key, then the filler
    // that puts the answer into the boxes.
    return ReadRecord(
        [this]() -> QString {
            return db::Exec(QStringLiteral("Exec vekGetFamilias"))
                .text(QStringLiteral("Opcion"), QStringLiteral("01"))
                .num(QStringLiteral("IdFamilia"), CatalogKey(m_IdFamilia->text()));
        },
        [this](const db::Recordset &rs) {
            const QString code = rs[QStringLiteral("FamiliaID")].textOr(QString());
            const QString description = rs[QStringLiteral("Descripcion")].textOr(QString());
            const QString account = rs[QStringLiteral("IdCuenta")].textOr(QString());
            const QString accountName = rs[QStringLiteral("Cuenta")].textOr(QString());
            // The audit block is filled from the same answer as the boxes.
            m_audit->showRecord(rs, AuditBlock::Shown::Stamped);
            m_FamiliaID->setText(code);
            m_Descripcion->setText(description);
            m_account->setValue(account);
            m_CuentaConta->setText(accountName);
        });
}

void frmCat_FamiliasData::onUnload()
{
    // The family list, whatever window the account pick list left as caller.
    if (auto *list = ui::FormRegistry::find<frmCat_FamiliasCon>()) {
        // Without this the list would stay disabled, since handOver disabled it when the window
        // opened.
        list->setEnabled(true);
        ui::activate(list);
    }
}

bool frmCat_FamiliasData::checkSave()
{
    // A click on "Grabar" right after an unknown account: the focus went back
    // to the account box, and the save does not happen.
    if (m_account->refused()) {
        // The focus goes back to the account box so the user can correct the account.
        m_account->box()->setFocus();
        return false;
    }
    return true;
}

QString frmCat_FamiliasData::insertStatement()
{
    // The typed key as a number: 007 goes as 7, an empty box as 0.
    return db::Exec(QStringLiteral("EXEC vekSetFamilias"), QStringLiteral(","))
        .text(QStringLiteral("FamiliaID"), m_FamiliaID->text())
        .num(QStringLiteral("idFAMILIA"), qint64(ParseAmount(m_IdFamilia->text())))
        .text(QStringLiteral("DESCRIPCION"), m_Descripcion->text())
        .text(QStringLiteral("OPCION"), QStringLiteral("A"))
        .text(QStringLiteral("IdCuenta"), m_account->value())
        .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario);
}

QString frmCat_FamiliasData::modifyStatement()
{
    // The key first, as the list gave it.
    return QStringLiteral("EXEC vekSetFamilias @idFAMILIA=") + BareKey(m_IdFamilia->text()) +
           QStringLiteral(",@FamiliaID=") + db::sqlText(m_FamiliaID->text()) + QStringLiteral(",@DESCRIPCION=") +
           db::sqlText(m_Descripcion->text()) + QStringLiteral(",@OPCION='M',@IdCuenta=") +
           db::sqlText(m_account->value()) + QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario);
}

void frmCat_FamiliasData::clearForAnother()
{
    // The account stays for the next family.
    m_IdFamilia->setText(serverGivesKey() ? QStringLiteral("0") : QString());
    m_FamiliaID->clear();
    m_Descripcion->clear();
}

QWidget *frmCat_FamiliasData::focusForAnother()
{
    // The next family starts on the user code when the key box is disabled, otherwise on the key.
    return serverGivesKey() ? m_FamiliaID : m_IdFamilia;
}

} // namespace qinv
