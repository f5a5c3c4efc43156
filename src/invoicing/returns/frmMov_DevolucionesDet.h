#pragma once

#include "platform/ui/Form.h"

class QAction;
class QKeyEvent;
class QLabel;

namespace qinv {

namespace ui {
class Grid;
}

// "Articulos en Devolución": the lines of one return (its id in the Tag) and
// the decisions on it. With the label Opcion empty the request is edited:
// lines are removed ("." in the grid or "Eliminar"), the whole invoice is
// added, the header reopened. With Opcion "AUI" or "AUC" (the stage of the
// list that opened it) the line buttons are hidden and the return is
// approved or denied; the finance approval issues the credit note in the
// electronic scheme the settings switch on. Lines are read again every time
// the window becomes active.
class frmMov_DevolucionesDet final : public ui::Form {
    Q_OBJECT
public:
    frmMov_DevolucionesDet();

    ui::Grid *vsData() const { return m_vsData; }
    QLabel *Opcion() const { return m_opcion; }
    // Set by the credit-note printouts: the preview keeps the focus when the
    // window closes.
    bool NotaImpresa() const { return m_notaImpresa; }

    Q_INVOKABLE void getDevolucionDet();
    // The toolbar's buttons by their key.
    void press(const QString &key);

    void DeleteLinea();
    void AddFacturaCompleta();
    void EditDevolucion();
    void AuthorizeInventario();
    void AuthorizeFinanzas();
    void DenyDevolucion();
    void FinishDevolucion();
    void PrintNotaCreditoFel();

protected:
    void onActivate() override;
    void onUnload() override;

private:
    bool approving() const;
    // The return id of the Tag; 0 when it holds none.
    int returnId() const;
    void gridKey(QKeyEvent *event);

    ui::Grid *m_vsData;
    QLabel *m_opcion;
    bool m_notaImpresa = false;
};

} // namespace qinv
