#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

namespace ui {
class Grid;
}

// The holidays of a period to tick. Every activation lists them again,
// unticked, from the statement its caller left; "Aceptar" writes the ticked
// days, joined by ",", into the caller's label gPickLabel and closes.
// Closing any other way leaves the label as it was.
class frmSys_Asuetos final : public ui::Form {
    Q_OBJECT
public:
    enum Column { ColCheck = 1, ColFecha, ColDia, ColAsueto };

    frmSys_Asuetos();

    void setListSql(const QString &sql);
    void LoadAsuetos();
    void aceptar();

protected:
    void onActivate() override;

private:
    ui::Grid *m_vsData;
    QLabel *m_gSQL;
};

} // namespace qinv
