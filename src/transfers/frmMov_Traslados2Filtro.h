#pragma once

#include <QPointer>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace qinv::ui {
class KeyCombo;
}

namespace qinv {

class frmMov_Traslados2Con;

namespace traslados {
class BodegaBoxes;
}

// The filter of the second flow's list: a date range (from the first of the
// month to today when it opens), the exit and entry warehouses (empty for
// every warehouse) and the status. "Filtrar" gives the list its new statement
// and reads it; closing in any way gives the list the turn back.
class frmMov_Traslados2Filtro final : public ui::Form {
    Q_OBJECT
public:
    frmMov_Traslados2Filtro();

    // Opened anew, from its defaults, for the list, which is disabled meanwhile.
    static frmMov_Traslados2Filtro &openFor(frmMov_Traslados2Con &list);

    // The name of the warehouse in a code box; a code that names none is
    // cleared. An empty box is allowed.
    bool GetBodegaName(QLineEdit *codeBox);
    void filtrar();

protected:
    void onLoad() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // False, after the message, when the box holds no real date.
    bool checkDate(QLineEdit *box);

    QPointer<frmMov_Traslados2Con> m_list;
    traslados::BodegaBoxes *m_bodegas;

    QLineEdit *m_FechaInicial;
    QLineEdit *m_FechaFinal;
    QLineEdit *m_SaleDe;
    QLineEdit *m_SaleDeN;
    QLineEdit *m_EntraEn;
    QLineEdit *m_EntraEnN;
    ui::KeyCombo *m_IdStatus;
    QPushButton *m_cFiltrar;
    QPushButton *m_cSalida;
};

} // namespace qinv
