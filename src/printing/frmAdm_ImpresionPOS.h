#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QTimer;

namespace qinv {

namespace printing {
class PrintStation;
}

// The dispatch printing station of this computer: while started, it prints
// every 3 seconds the dispatch tickets of the point-of-sale orders the server
// holds for this computer, each on the printer the server names.
class frmAdm_ImpresionPOS final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_ImpresionPOS();

    printing::PrintStation &station() const { return *m_station; }

    void iniciar();
    void detener();
    void configurar();
    // One pass.
    void PrintPedidosEquipo();

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void setStarted(bool started);
    void PrintTicketDespacho(const QString &serie, qint64 numero, const QString &impresora);

    QPushButton *m_cIniciar;
    QPushButton *m_cDetener;
    QPushButton *m_cConfig;
    QLabel *m_lEstado;
    QLabel *m_lStatus;
    QTimer *m_tImp;
    printing::PrintStation *m_station;
};

} // namespace qinv
