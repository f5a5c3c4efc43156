#pragma once

#include "catalogs/CatalogEdit.h"
#include "catalogs/SupplierSave.h"
#include "lookups/zConsultas.h"

class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qinv {

namespace ui {
class KeyCombo;
class ListView;
} // namespace ui

class AccountBox;
class AuditBlock;

// One supplier ("Proveedores"): new (the code "Auto." until the save asks
// the server for one), changed, or shown read-only, as the supplier list
// opens it; a supplier is read once, when the window first becomes active.
// Six tabs: "Generales", "Contactos", "Contable" (the two accounting
// accounts, the tax identification and flags), "Transferencias" (bank
// accounts), " Cuenta por Pagar" (expense types) and "FE Salvador". The two
// list tabs keep their own rows, written to the server at once; they serve
// saved suppliers only.
//
// The save checks the required fields and the accounts, then goes where the
// agency's route sends it (SupplierSaveRoute); success puts the commercial
// name into the list's search, reads the list again and closes without a
// word. Enter and Esc have no function here; F1 or a double-click opens the
// look-up of a box that has one.
class frmCat_ProveedoresNData final : public CatalogEdit, public ConsultasCaller {
    Q_OBJECT
public:
    enum Tab { Generales, Contactos, Contable, Transferencias, CuentaPorPagar, FESalvador };

    frmCat_ProveedoresNData();

    QLineEdit *IDPROVEEDOR() const { return m_IDPROVEEDOR; }
    QLineEdit *box(const char *name) const;
    QCheckBox *flag(const char *name) const;
    ui::KeyCombo *TipoProveedor() const { return m_TipoProveedor; }
    AccountBox *cuentaAnticipos() const { return m_cuentaAnticipos; }
    AccountBox *cuentaPagos() const { return m_cuentaPagos; }
    QTabWidget *SSTab1() const { return m_tabs; }
    ui::ListView *lvData() const { return m_lvData; }
    ui::ListView *lvGastos() const { return m_lvGastos; }
    QFrame *fList() const { return m_fList; }
    QFrame *fData() const { return m_fData; }
    QPlainTextEdit *Detalle() const { return m_Detalle; }

    // "Consultar": nothing can be saved, added or removed.
    void hideWriteButtons();
    // Reads the bank accounts again and shows their list.
    void LoadCuentasBancarias();
    // Reads the expense types again; the expense look-up calls it after an addition.
    void getGastosProv() override;

protected:
    void onLoad() override;
    void onUnload() override {}
    bool readRecord() override;
    void grabar() override;
    QString insertStatement() override;
    QString modifyStatement() override;
    void clearForAnother() override {}

private:
    QWidget *buildGenerales();
    QWidget *buildContactos();
    QWidget *buildContable();
    QWidget *buildTransferencias();
    QWidget *buildGastos();
    QWidget *buildFESalvador();
    QLineEdit *addTabBox(QGridLayout *grid, const QString &caption, const char *name, int maxLength,
                         QWidget *beside = nullptr);
    void lookUpOn(QLineEdit *box, std::function<void()> open);

    bool checkRequired();
    bool checkAccounts();
    QString saveStatement(const QString &option) const;
    QString accountsStatement() const;
    void onTaxFlag(QCheckBox *clicked);

    // Bank accounts and expense types.
    void agregarCuenta();
    void modificarCuenta();
    void grabarCuenta();
    void cancelarCuenta();
    void eliminarCuenta();
    void agregarGasto();
    void eliminarGasto();
    void showEntry(bool on);

    QLineEdit *m_IDPROVEEDOR;
    QCheckBox *m_Activo;
    AuditBlock *m_audit;
    QTabWidget *m_tabs;
    ui::KeyCombo *m_TipoProveedor;
    AccountBox *m_cuentaAnticipos;
    AccountBox *m_cuentaPagos;
    ui::ListView *m_lvData;
    ui::ListView *m_lvGastos;
    QFrame *m_fList;
    QFrame *m_fData;
    QPlainTextEdit *m_Detalle;
    QString m_fax;
    SupplierSaveRoute m_route{false};
    bool m_newAccount = true;
};

} // namespace qinv
