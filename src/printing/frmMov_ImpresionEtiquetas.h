#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QKeyEvent;

namespace qinv {

namespace ui {
class Grid;
class KeyCombo;
} // namespace ui

// Label jobs kept on the server: named lists of presentations with a number
// of labels each. The user chooses, creates and deletes jobs, adds
// presentations through frmMov_ArticulosCon2, changes quantities, removes
// lines and prints one document per line, its labels as copies.
class frmMov_ImpresionEtiquetas final : public ui::Form {
    Q_OBJECT
public:
    frmMov_ImpresionEtiquetas();

    enum Column { IdPresentacion = 1, EAN, Cantidad };

    // The chosen job's id; 0 when none is chosen.
    qint64 jobId() const;
    // Reloads the lines of the chosen job.
    void GetTrabajosDet();

    void nuevoTrabajo();
    void eliminarTrabajo();
    void adicionarLineas();
    void eliminarLinea();
    void imprimir();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillJobs();
    void onJobChosen();
    void onGridKey(QKeyEvent *event);
    void onBeforeEdit(int row, int col, bool *cancel);
    void onAfterEdit(int row, int col, const QString &oldText, const QString &newText);
    bool refuseWithoutJob();

    ui::KeyCombo *m_IdTrabajo;
    ui::Grid *m_vsData;
    QComboBox *m_prnEtiquetas;
    // The quantity of the line being edited, put back when the edit is refused.
    int m_editQuantity = 0;
};

} // namespace qinv
