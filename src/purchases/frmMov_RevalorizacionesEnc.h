#pragma once

#include "platform/ui/Form.h"

namespace qinv {

namespace ui {
class Grid;
}

// "Revalorizacion de Costos": the cost revaluations, with a toolbar whose
// buttons are told apart by their one-letter key. Applying one is done by
// the server and cannot be undone; the two movement documents it makes
// (entry 1099 and exit 2099, warehouse "sys", the revaluation's number) are
// then previewed side by side.
class frmMov_RevalorizacionesEnc final : public ui::Form {
    Q_OBJECT
public:
    frmMov_RevalorizacionesEnc();

    ui::Grid *vsData() const { return m_vsData; }
    // Reads the list again (the lines window calls it when it closes).
    Q_INVOKABLE void getReva();
    // The toolbar's buttons by their key.
    void press(const QString &key);

protected:
    void onLoad() override;

private:
    // The revaluation number of the selected row, "" with none.
    QString selectedNumber() const;
    void nuevo();
    void modificar();
    void eliminar();
    void ApplyRevalorizacion();
    void PreviewMovimiento(const QString &tipo, const QString &numero);

    ui::Grid *m_vsData;
};

} // namespace qinv
