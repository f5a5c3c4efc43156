#pragma once

#include "catalogs/CatalogEdit.h"

class QLabel;

namespace qinv {

// One unit of measure with its factor to the base unit (gMedidaBase). A new
// unit starts from the code the opener writes ("Auto.." or "Auto..."); a
// change reads the unit selected in frmCat_MedidasCon when the window loads,
// and only then.
class frmCat_MedidasData final : public CatalogEdit {
    Q_OBJECT
public:
    frmCat_MedidasData();

    QLineEdit *IdMedida() const { return m_IdMedida; }
    QLineEdit *Descripcion() const { return m_Descripcion; }
    QLineEdit *Factor() const { return m_Factor; }

protected:
    void onLoad() override;
    QString insertStatement() override;
    QString modifyStatement() override;
    void clearForAnother() override;
    void prepareSave() override;
    bool checkSave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reads the selected unit into the boxes; false when it could not.
    bool readRecord();
    double factor() const;

    QLineEdit *m_IdMedida;
    QLineEdit *m_Descripcion;
    QLineEdit *m_Factor;
    QLabel *m_lMed;
};

} // namespace qinv
