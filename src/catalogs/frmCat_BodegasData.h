#pragma once

#include "catalogs/CatalogEdit.h"
#include "catalogs/ChangeLog.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace qinv {

class AuditBlock;

// One warehouse ("Bodegas"), opened by the warehouse list only: new
// (gNewRecord true, the code typed) or the list's current warehouse, read
// from the server each time the window opens. A change travels with a change
// text (@SLog) made of one line per field or flag that differs from what was
// loaded. A warehouse under physical count cannot be saved. Saved at every
// agency; a save that closes the window reads the list again. All text boxes
// take capitals; Enter moves on, Esc does nothing.
class frmCat_BodegasData final : public CatalogEdit {
    Q_OBJECT
public:
    frmCat_BodegasData();

    QLineEdit *IdBodega() const { return m_IdBodega; }
    QLineEdit *Nombre() const { return m_Nombre; }
    QLineEdit *box(const char *name) const;
    QCheckBox *flag(const char *name) const;
    QLabel *lblInv() const { return m_lblInv; }
    // The change text a save would send now.
    QString changeText() const;

protected:
    void onLoad() override;
    void onUnload() override {}
    void prepareSave() override;
    bool checkSave() override;
    QString insertStatement() override;
    QString modifyStatement() override;
    void clearForAnother() override;
    QWidget *focusForAnother() override;
    void closingAfterSave() override;

private:
    void clearBodega();
    bool loadBodega(const QString &code);
    QString saveStatement(const QString &option) const;
    QString typeSent() const;

    QLineEdit *m_IdBodega;
    QLineEdit *m_Nombre;
    QLineEdit *m_Serie;
    QComboBox *m_cbTipo;
    QLabel *m_lblInv;
    AuditBlock *m_audit;
    ChangeLog m_log;
    QString m_loadedTipo;
    bool m_isNew = true;
};

} // namespace qinv
