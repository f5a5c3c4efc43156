#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace qinv {

namespace ui {
class ListView;
}

// "Precios de la competencia": the prices competitors ask for one item, the
// item code in the window's Tag. Records are only added ("Agregar"), through
// the entry window. Opened by the older item query, which it gives back on
// closing.
class frmCon_CompetenciaCon final : public ui::Form {
    Q_OBJECT
public:
    frmCon_CompetenciaCon();

    ui::ListView *lvData() const { return m_lvData; }
    // The list as stored; every activation reads it again.
    void LoadCompetencia();

protected:
    void onActivate() override;
    void onUnload() override;

private:
    void addRecord();

    ui::ListView *m_lvData;
    QPushButton *m_cNuevo;
    QPushButton *m_cModificar;
    QPushButton *m_cEliminar;
    QPushButton *m_cSalida;
};

} // namespace qinv
