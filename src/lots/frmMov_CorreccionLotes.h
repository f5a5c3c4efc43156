#pragma once

#include "platform/ui/Form.h"

class QKeyEvent;
class QLineEdit;

namespace qinv {

namespace ui {
class ListView;
}

// From an item to its presentations and to the stock of one presentation in
// each warehouse, by keyboard: Enter reads the next list, Esc goes back. Each
// new choice empties the lists below it. The lot list is there for a lot
// correction that this window does not offer; it stays empty.
class frmMov_CorreccionLotes final : public ui::Form {
    Q_OBJECT
public:
    frmMov_CorreccionLotes();

    void searchArticulos();
    void loadPresentaciones();
    void loadExistencias();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onUnload() override;

private:
    void articulosKey(QKeyEvent *event);
    void presentacionesKey(QKeyEvent *event);

    QLineEdit *m_consulta;
    ui::ListView *m_lvArticulos;
    ui::ListView *m_lvPresentaciones;
    ui::ListView *m_lvBodegas;
    ui::ListView *m_lvLotes;
};

} // namespace qinv
