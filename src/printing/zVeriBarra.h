#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace qinv {

// Reads a scanned label code back into its presentation and lot. The code is
// the presentation id, six digits of the lot id and one trailing character,
// which is dropped unread.
class zVeriBarra final : public ui::Form {
    Q_OBJECT
public:
    zVeriBarra();

    void verificar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_Barra;
    QLabel *m_Codigo;
    QLabel *m_Articulo;
    QLabel *m_Presentacion;
    QLabel *m_Proveedor;
    QLabel *m_Lote;
    QLabel *m_FP;
    QLabel *m_FV;
};

} // namespace qinv
