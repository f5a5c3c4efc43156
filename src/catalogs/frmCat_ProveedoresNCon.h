#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QToolBar;

namespace qinv {

namespace ui {
class ListView;
}

// The suppliers ("Catalogo de Proveedores"), found by the search box Consulta
// (sent as typed): the list is empty until Enter there and is read again by
// GetProvCat after a save in the edit window. The toolbar opens the edit
// window for a new supplier ("N"), the selected one ("M", also a
// double-click) or the selected one read-only ("C"). No supplier is deleted
// here. The list is disabled while the edit window is open.
class frmCat_ProveedoresNCon final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ProveedoresNCon();

    QLineEdit *Consulta() const { return m_Consulta; }
    ui::ListView *lvData() const { return m_lvData; }

    // Searches with the current text of Consulta.
    void GetProvCat();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nuevo();
    void open(bool readOnly);

    QToolBar *m_toolbar;
    QLineEdit *m_Consulta;
    ui::ListView *m_lvData;
};

} // namespace qinv
