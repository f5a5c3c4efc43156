#pragma once

#include <QPointer>

#include "platform/ui/Form.h"

class QLabel;
class QTimer;

namespace qinv {

class IniText;
namespace report {
class Report;
}
namespace printing {
class PrintStation;
}

// An unattended printing station: every 3 seconds it prints what waits on the
// server, either the pending delivery and receipt slips of some warehouses on
// the user's document printer (mode "FAC"), or the point-of-sale order
// tickets of a unit on a receipt printer. Its settings are in the INI file,
// section "INV"; the mode is read once when the window opens, the rest once a
// pass. A file that is there but cannot be read whole is said: in a box when
// the window opens, which then does not; on the status line by a pass, which
// then prints nothing, until a pass reads it again.
class frmAdm_Automatico final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_Automatico();

    printing::PrintStation &station() const { return *m_station; }
    QString mode() const { return m_mode; }

    // One pass of each mode, with the settings the pass read.
    void PrintPendientesFac(const IniText &settings);
    void PrintPedidosPOS(const IniText &settings);

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void pass();
    void PrintEntregaPendiente(const IniText &settings, int idMovimiento, qint64 numero, const QString &idBodega,
                               const QString &usuario);
    void PrintTicketPedido(const IniText &settings, const QString &serie, qint64 numero, int unit,
                           const QString &bodegas);
    report::Report &slipLayout();

    QLabel *m_lStatus;
    QTimer *m_tImp;
    printing::PrintStation *m_station;
    QString m_mode;
    QPointer<report::Report> m_slip;
    // Whether the status line says that a pass could not read the file.
    bool m_statusSaysUnread = false;
};

} // namespace qinv
