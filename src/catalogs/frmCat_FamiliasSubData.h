#pragma once

#include "catalogs/CatalogEdit.h"

class QLabel;

namespace qinv {

class AuditBlock;

// One subfamily of the family handed over in IDFamiliaSrc and DescripcionSrc.
// The key is never typed: a new subfamily goes to the server as "0" and gets
// its key there. A change reads the subfamily once, when the window first
// becomes active, so what the user types survives a visit to another window.
// The save is answered by a text `Error`: empty closes the window without a
// word, anything else is shown. Enter and Esc do nothing of their own here.
class frmCat_FamiliasSubData final : public CatalogEdit {
    Q_OBJECT
public:
    frmCat_FamiliasSubData();

    QLineEdit *IdSubFamilia() const { return m_IdSubFamilia; }
    QLineEdit *SubFamiliaID() const { return m_SubFamiliaID; }
    QLineEdit *Descripcion() const { return m_Descripcion; }
    QLabel *IDFamiliaSrc() const { return m_IDFamiliaSrc; }
    QLabel *DescripcionSrc() const { return m_DescripcionSrc; }

protected:
    void onLoad() override;
    void onUnload() override;
    bool readRecord() override;
    QString insertStatement() override;
    QString modifyStatement() override;
    void clearForAnother() override {}

private:
    QString saveStatement(const QString &option) const;

    QLineEdit *m_IdSubFamilia;
    QLineEdit *m_SubFamiliaID;
    QLineEdit *m_Descripcion;
    QLabel *m_IDFamiliaSrc;
    QLabel *m_DescripcionSrc;
    AuditBlock *m_audit;
};

} // namespace qinv
