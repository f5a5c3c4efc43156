#pragma once

#include "platform/ui/Form.h"

namespace qinv {

namespace ui {
class Grid;
}

// The sales returns the server holds at one stage for the signed-in user;
// the stage ("SOL" request, "AUI" inventory approval, "AUC" finance
// approval) is the window's Tag, set before it is shown. The request stage
// creates, modifies, sends to authorization and deletes requests; the two
// approval stages open the lines window, where the decision is taken. The
// list is read again every time the window becomes active, so closing a
// child window shows the server's current state.
class frmMov_DevolucionesEnc final : public ui::Form {
    Q_OBJECT
public:
    frmMov_DevolucionesEnc();

    ui::Grid *vsData() const { return m_vsData; }
    // Reads the list of the window's stage again.
    Q_INVOKABLE void getDevolucionesEnc();
    // The toolbar's buttons by their key.
    void press(const QString &key);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // The return id of the current data row, "" with none.
    QString selectedId() const;
    void nuevo();
    void OpenDevolucion();
    void OpenAutorizacion();
    // Runs a vekSetDevoluciones option on the current row: a refusal is
    // shown and keeps the list, otherwise (also with no row) it is reloaded.
    void runOnSelected(const char *option);
    void openLines(const QString &id, const QString *stage);

    ui::Grid *m_vsData;
};

} // namespace qinv
