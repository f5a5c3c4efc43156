#pragma once

#include <QString>
#include <QVariant>

#include <optional>

#include "counts/CiclicoSql.h"
#include "platform/ui/Form.h"

class QKeyEvent;
class QLabel;

namespace qinv {

namespace ui {
class Grid;
}

// The counts of one counting day in process: the day's presentations, the
// counted quantity typed in "Conteo". Every stored count asks the day's
// state first; a day that has left "P" closes the window. Del deletes the
// count of the selected line after the permission M1303.
class frmMov_InventarioCiclicoGrid final : public ui::Form {
    Q_OBJECT
public:
    enum Column { ColIdPresentacion = 1, ColCodigo, ColArticulo, ColConteo };

    frmMov_InventarioCiclicoGrid();

    void LoadConteos();
    QString GetDayState() const;
    void DeleteConteo();
    // The end of an edit of "Conteo", as the grid reports it.
    void storeConteo(int row, const QString &typed);

protected:
    void onActivate() override;

private:
    ciclico::Day day() const;
    void layOutColumns();
    void onGridKey(QKeyEvent *event);

    QLabel *m_lFecha;
    QLabel *m_lBodega;
    QLabel *m_idInventario;
    QLabel *m_fecha;
    ui::Grid *m_vsData;
    // The count a cell showed before its edit, to be put back.
    int m_editRow = -1;
    QVariant m_before;
};

} // namespace qinv
