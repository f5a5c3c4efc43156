#pragma once

#include "catalogs/CatalogEdit.h"

class QLabel;

namespace qinv {

class AccountBox;
class AuditBlock;

// One family: its key IdFamilia, its user code FamiliaID, its description and
// its accounting account. Who types the key of a new family follows the code
// structure gStrucAP: with "1" the server gives it (the box shows a disabled
// "0"), otherwise the user types its digits. A change reads the family whose
// key the list wrote into IdFamilia once, when the window first becomes
// active, so what the user types survives a visit to another window.
//
// Keys: Enter moves to the next control and Esc to the previous one; Esc
// never closes. The account box checks the account when the focus leaves it
// (except for "Salir"); an unknown account keeps the focus there.
class frmCat_FamiliasData final : public CatalogEdit {
    Q_OBJECT
public:
    frmCat_FamiliasData();

    QLineEdit *IdFamilia() const { return m_IdFamilia; }
    QLineEdit *FamiliaID() const { return m_FamiliaID; }
    QLineEdit *Descripcion() const { return m_Descripcion; }
    QLineEdit *IdCuenta() const;
    QLabel *CuentaConta() const { return m_CuentaConta; }
    AccountBox *account() const { return m_account; }

protected:
    void onLoad() override;
    void onUnload() override;
    bool readRecord() override;
    QString insertStatement() override;
    QString modifyStatement() override;
    bool checkSave() override;
    void clearForAnother() override;
    QWidget *focusForAnother() override;

private:
    bool serverGivesKey() const;

    QLineEdit *m_IdFamilia;
    QLineEdit *m_FamiliaID;
    QLineEdit *m_Descripcion;
    QLabel *m_CuentaConta;
    AccountBox *m_account;
    AuditBlock *m_audit;
};

} // namespace qinv
