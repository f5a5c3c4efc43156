#pragma once

#include "platform/ui/Form.h"

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class ListView;
}

// Joins the codes of the previous system, one at a time, to presentations
// found by a search. Option IA6 of the main window opens it.
class frmAdm_Union final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_Union();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadPrevious();
    void search();
    void join();
    void previousKey(QKeyEvent *event);
    void foundKey(QKeyEvent *event);

    ui::ListView *m_lvAnt;
    QLineEdit *m_CONSULTA;
    ui::ListView *m_lvNuevo;
    QLabel *m_Total;
};

} // namespace qinv
