/*
 * A window that runs a print station, started and stopped by hand, for the point-of-sale orders
 * assigned to this computer. On each pass PrintPedidosEquipo asks the server for this machine's
 * pending orders and hands each one to the station as a document. PrintTicketDespacho reads that
 * order's lines for the printer the server named and prints a DispatchTicket there. setStarted
 * keeps the status banner, the three buttons and the station's timer in step.
 */
#include "printing/frmAdm_ImpresionPOS.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>
#include <tuple>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/report/TextDocument.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "printing/PrintStation.h"
#include "printing/StationTickets.h"
#include "printing/frmAdm_ImpresionPOSConfig.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"

namespace qinv {

frmAdm_ImpresionPOS::frmAdm_ImpresionPOS()
{
    setObjectName(QStringLiteral("frmAdm_ImpresionPOS"));
    setCaption(QStringLiteral("Impresion automatica de Pedidos"));
    resize(ui::twips(6600), ui::twips(2700));
    auto *layout = new QVBoxLayout(this);
    m_lEstado = ui::addNamed<QLabel>(layout, "lEstado");
    m_lEstado->setAlignment(Qt::AlignCenter);
    m_lEstado->setAutoFillBackground(true);
    m_lEstado->setMinimumHeight(ui::twips(700));
    QFont big = m_lEstado->font();
    big.setPointSize(14);
    big.setBold(true);
    m_lEstado->setFont(big);
    m_lStatus = ui::addNamed<QLabel>(layout, "lStatus");
    m_lStatus->setWordWrap(true);
    m_lStatus->setTextFormat(Qt::PlainText);
    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    m_cIniciar = ui::addNamed<QPushButton>(buttons, "cIniciar", QStringLiteral("Iniciar Servicio"));
    m_cDetener = ui::addNamed<QPushButton>(buttons, "cDetener", QStringLiteral("Detener Servicio"));
    m_cConfig = ui::addNamed<QPushButton>(buttons, "cConfig", QStringLiteral("Configurar"));
    connect(m_cIniciar, &QPushButton::clicked, this, &frmAdm_ImpresionPOS::iniciar);
    connect(m_cDetener, &QPushButton::clicked, this, &frmAdm_ImpresionPOS::detener);
    connect(m_cConfig, &QPushButton::clicked, this, &frmAdm_ImpresionPOS::configurar);

    m_tImp = new QTimer(this);
    m_tImp->setObjectName(QStringLiteral("tImp"));
    // The station is given the timer, the status label and PrintPedidosEquipo as its pass.
    m_station = new printing::PrintStation(m_tImp, m_lStatus, [this] { PrintPedidosEquipo(); });
}

void frmAdm_ImpresionPOS::onLoad()
{
    // The window always opens stopped; printing begins only from Iniciar Servicio.
    setStarted(false);
}

void frmAdm_ImpresionPOS::onUnload()
{
    // Stops the station so that no pass runs after the window closes.
    m_station->stop();
}

void frmAdm_ImpresionPOS::setStarted(bool started)
{
    m_lEstado->setText(started ? QStringLiteral("** MONITOREANDO **") : QStringLiteral("** SERVICIO DETENIDO **"));
    QPalette palette = m_lEstado->palette();
    palette.setColor(QPalette::Window, started ? QColor(0xC0, 0xFF, 0xC0) : QColor(0xFF, 0xC0, 0xC0));
    m_lEstado->setPalette(palette);
    m_cIniciar->setEnabled(!started);
    m_cDetener->setEnabled(started);
    // Configuration can only be opened while the service is stopped.
    m_cConfig->setEnabled(!started);
    if (started)
        m_station->start();
    else
        m_station->stop();
}

void frmAdm_ImpresionPOS::iniciar()
{
    // The single-copy check is made at each start, not when the window opens. When it fails, the
    // window stays stopped.
    if (sys::anotherCopyRunning()) {
        ui::MsgBox(QStringLiteral("LA APLICACON YA SE ESTA EJECUTANDO, SOLO PUEDE EXISTIR UNA INSTANCIA"),
                   ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
        return;
    }
    setStarted(true);
}

void frmAdm_ImpresionPOS::detener()
{
    setStarted(false);
}

void frmAdm_ImpresionPOS::configurar()
{
    // The permission check and the opening run inside Guarded. The configuration window disables
    // this one while it is open and enables it again on close.
    Guarded([this] {
        if (!CheckMenuPermission(QStringLiteral("VX06"), gLogin.gIdUsuario, false))
            return;
        ui::form<frmAdm_ImpresionPOSConfig>().showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::Enable);
    });
}

void frmAdm_ImpresionPOS::PrintPedidosEquipo()
{
    db::Recordset rs = printing::StationSql(QStringLiteral("Exec vekGetPedidosPOS @Opcion = '03', @IdComputadora=") +
                                            db::sqlText(GetLocalComputerName()));
    // The answer is read whole, at most kStationQueueSize orders, before any ticket prints, so
    // each order's own queries run after this one is done with.
    std::vector<std::tuple<QString, qint64, QString>> queue;
    for (; !rs.eof() && int(queue.size()) < printing::kStationQueueSize; rs.moveNext())
        queue.emplace_back(rs.field(QStringLiteral("SERIE")).textOr(QString()),
                           rs.field(QStringLiteral("NUMERO")).toInt(),
                           rs.field(QStringLiteral("IdImpresora")).textOr(QString()));
    // Each order goes to the station as its own document, with its series and number in the text
    // shown if it cannot be printed.
    for (const auto &[serie, numero, impresora] : queue)
        m_station->document(QStringLiteral("NO SE IMPRIMIO: SERIE %1 NUMERO %2 - ").arg(serie).arg(numero),
                            [&] { PrintTicketDespacho(serie, numero, impresora); });
}

void frmAdm_ImpresionPOS::PrintTicketDespacho(const QString &serie, qint64 numero, const QString &impresora)
{
    const db::Recordset lines = printing::StationSql(
        QStringLiteral("Exec vekGetPedidosPOS @OPCION = '04', @SERIE=") + db::sqlText(serie) +
            QStringLiteral(", @NUMERO=") + db::sqlNum(numero) + QStringLiteral(",@IdComputadora=") +
            db::sqlText(GetLocalComputerName()) + QStringLiteral(", @IdImpresora=") + db::sqlText(impresora),
        QStringLiteral("S"));
    // Throws EL PEDIDO NO TIENE LINEAS instead of printing an empty ticket.
    if (lines.recordCount() == 0)
        throw std::runtime_error("EL PEDIDO NO TIENE LINEAS");
    // The ticket goes to the printer the server named for the order, as a job titled, for example,
    // Pedido A-15.
    printing::DispatchTicket(serie, numero, lines, printing::StationServerTime())
        .print(impresora, QStringLiteral("Pedido %1-%2").arg(serie).arg(numero));
}

} // namespace qinv
