#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLineEdit;

namespace qinv {

namespace ui {
class Grid;
}

// The accounts of the accounting chart, for an edit window's account box. The
// code is shown laid into the installation's account mask and, in mode "MED",
// goes back into gPickAccountBox the way it is shown. A code that does not fit
// the mask shows as "Error" and cannot be chosen. The caller stays usable
// while the picker is open.
//
// Keys: Enter in the filter box lists the accounts matching its text; Down
// moves into the grid. Enter or a double-click in the grid chooses the
// current account; Esc goes back to the filter box.
class zCuentasConta final : public ui::Form {
    Q_OBJECT
public:
    zCuentasConta();

    ui::Grid *grid() const { return m_vsData; }
    QLineEdit *filterBox() const { return m_txtFiltro; }

    // Fills the grid from the current statement; false when the server failed
    // (the grid is left as it was).
    bool LoadCuentas();
    // The kind's statement for the text of the filter box, then LoadCuentas.
    bool FilterCuentas();

protected:
    void onLoad() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseCurrent();
    void onGridKeyDown(QKeyEvent *event);

    QLineEdit *m_txtFiltro;
    ui::Grid *m_vsData;
    QString m_sql;
};

// An account box of an edit window asks for an account: kind 1, mode "MED".
zCuentasConta &openAccountPicker(QWidget *caller, QWidget *accountBox);

} // namespace qinv
