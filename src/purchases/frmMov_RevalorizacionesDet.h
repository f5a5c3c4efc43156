#pragma once

#include "platform/ui/Form.h"

class QToolBar;

namespace qinv {

namespace ui {
class Grid;
}

// "Revalorizacion de Costos (Articulos)": the lines of one cost revaluation
// (its number in the Tag) with their current cost, stock, new cost and the
// adjustment the server computes. Presentations are added through the
// presentation lookup, new costs changed one by one or loaded from a
// workbook, lines deleted, and the header opened for changes.
class frmMov_RevalorizacionesDet final : public ui::Form {
    Q_OBJECT
public:
    frmMov_RevalorizacionesDet();

    ui::Grid *vsData() const { return m_vsData; }
    void press(const QString &key);
    void LoadLineas();

protected:
    void onActivate() override;
    void onUnload() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString selectedSku() const;
    void agregar();
    void ChangeNuevoCosto();
    void eliminar();
    void datos();
    void ImportPlantilla();

    QToolBar *m_toolbar;
    ui::Grid *m_vsData;
};

} // namespace qinv
