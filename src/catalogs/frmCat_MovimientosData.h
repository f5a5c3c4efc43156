#pragma once

#include "catalogs/CatalogEdit.h"

class QCheckBox;
class QRadioButton;

namespace qinv {

class AuditBlock;

// One movement type: its code (typed, digits only, for a new type; fixed for
// an existing one, which the window reads once, when it first becomes
// active), description, direction, system flag and initials. One statement
// saves a new and an existing type alike, answered by a text `Error`: empty
// reloads the list and closes the window without a word. Nothing is trimmed
// or turned into capitals; Enter and Esc do nothing of their own.
class frmCat_MovimientosData final : public CatalogEdit {
    Q_OBJECT
public:
    frmCat_MovimientosData();

    QLineEdit *IdMovimiento() const { return m_IdMovimiento; }
    QLineEdit *Descripcion() const { return m_Descripcion; }
    QRadioButton *opEntrada() const { return m_opEntrada; }
    QRadioButton *opSalida() const { return m_opSalida; }
    QCheckBox *Sistema() const { return m_Sistema; }
    QLineEdit *Iniciales() const { return m_Iniciales; }

protected:
    void onLoad() override;
    void onUnload() override;
    bool readRecord() override;
    bool checkSave() override;
    void savedSilently() override;
    QString insertStatement() override;
    QString modifyStatement() override;
    void clearForAnother() override {}

private:
    QLineEdit *m_IdMovimiento;
    QLineEdit *m_Descripcion;
    QRadioButton *m_opEntrada;
    QRadioButton *m_opSalida;
    QCheckBox *m_Sistema;
    QLineEdit *m_Iniciales;
    AuditBlock *m_audit;
};

} // namespace qinv
