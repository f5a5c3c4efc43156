#pragma once

#include <QPointer>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qinv {

namespace traslados {
class BodegaBoxes;
}

// Creates the header of a new transfer: exit and entry warehouse, notes, kind
// and a requirement reference; the server gives the number. A created transfer
// continues in the editor; either way the turn goes back, in the end, to the
// list that opened this window.
class frmMov_Traslados2New final : public ui::Form {
    Q_OBJECT
public:
    frmMov_Traslados2New();

    // Opens the window for a transfer list, which hides itself (first flow) or
    // is disabled (second flow) meanwhile.
    static frmMov_Traslados2New &openFrom(ui::Form &list, ui::CallerOnOpen onOpen);

    // The warehouse check of a code box: its name into the name box, a code
    // that names no warehouse cleared. False, after the message, when the box
    // is left empty.
    bool GetBodegaName(QLineEdit *codeBox);
    void aceptar();

    // The number the server gave, 0 until a creation.
    int numero() const { return m_numero; }

protected:
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    QPointer<ui::Form> m_list;
    traslados::BodegaBoxes *m_bodegas;
    int m_numero = 0;

    QLineEdit *m_SaleDe;
    QLineEdit *m_SaleDeN;
    QLineEdit *m_EntraEn;
    QLineEdit *m_EntraEnN;
    QLineEdit *m_Notas;
    QRadioButton *m_opOrdinario;
    QRadioButton *m_opExtraOrdinario;
    QLineEdit *m_Req1;
    QLineEdit *m_Req2;
    QPushButton *m_cAceptar;
    QPushButton *m_cSalida;
};

} // namespace qinv
