#pragma once

#include "catalogs/CatalogEdit.h"

namespace qinv {

// One package, new or changed, as the opener hands it over: the code
// ("Auto.." or "Auto..." for a new one, else the key) and, for a change, the
// texts of the list row. It never reads the record from the server.
class frmCat_EmpaquesData final : public CatalogEdit {
    Q_OBJECT
public:
    frmCat_EmpaquesData();

    QLineEdit *IdEmpaque() const { return m_IdEmpaque; }
    QLineEdit *Descripcion() const { return m_Descripcion; }
    QLineEdit *DescIng() const { return m_DescIng; }

protected:
    QString insertStatement() override;
    QString modifyStatement() override;
    void clearForAnother() override;

private:
    QLineEdit *m_IdEmpaque;
    QLineEdit *m_Descripcion;
    QLineEdit *m_DescIng;
};

} // namespace qinv
