#pragma once

#include "catalogs/CatalogList.h"

class QLabel;
class QPushButton;

namespace qinv {

// The subfamilies of one family, handed over by the family list in the labels
// IdFamilia (its key) and Descripcion (its code, " - " and its description).
// All of them are listed whenever the window becomes active, in the order of
// their codes. "Articulos" (hidden where gStrucAP is "1") opens the item
// assignment of the selected subfamily. Closing the window gives the family
// list back.
class frmCat_FamiliasSubCon final : public CatalogList {
    Q_OBJECT
public:
    frmCat_FamiliasSubCon();

    QLabel *IdFamilia() const { return m_IdFamilia; }
    QLabel *Descripcion() const { return m_Descripcion; }
    QPushButton *cArticulos() const { return m_cArticulos; }

    // The selected subfamily's key and code; empty when no row is chosen.
    QString selectedKey() const;
    QString selectedCode() const;

protected:
    QString listStatement() override;
    QString deleteStatement(int row) override;
    void openNew() override;
    void openSelected(int row) override;
    void onActivate() override;
    void onUnload() override;

private:
    void openEdit(bool newRecord, const QString &key);
    void openArticulos(int row);

    QLabel *m_IdFamilia;
    QLabel *m_Descripcion;
    QPushButton *m_cArticulos;
};

} // namespace qinv
