#include "printing/frmAdm_Automatico.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ini/Ini.h"
#include "platform/report/Report.h"
#include "platform/report/TextDocument.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "printing/PrintStation.h"
#include "printing/StationTickets.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

const QString kSection = QStringLiteral("INV");
const QString kSlipLayout = QStringLiteral("arMov_EntregasPendientes");

QString setting(const IniText &settings, const QString &key, const QString &fallback = {})
{
    return settings.value(kSection, key, fallback);
}

// "UNIT" as a whole number, rounded as the program always rounded; 0 when it
// is not a number that fits.
int unitSetting(const IniText &settings)
{
    const double value = std::nearbyint(ParseAmount(setting(settings, QStringLiteral("UNIT"), QStringLiteral("0"))));
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return 0;
    return int(value);
}

} // namespace

frmAdm_Automatico::frmAdm_Automatico()
{
    setObjectName(QStringLiteral("frmAdm_Automatico"));
    setCaption(QStringLiteral("Impresion Automatica"));
    resize(ui::twips(6000), ui::twips(2400));
    auto *layout = new QVBoxLayout(this);
    auto *caption = ui::addNamed<QLabel>(layout, "lCaption");
    caption->setText(QStringLiteral("IMPRIMIENDO"));
    caption->setAlignment(Qt::AlignCenter);
    QFont big = caption->font();
    big.setPointSize(18);
    big.setBold(true);
    caption->setFont(big);
    m_lStatus = ui::addNamed<QLabel>(layout, "lStatus");
    m_lStatus->setWordWrap(true);
    m_lStatus->setTextFormat(Qt::PlainText);
    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    auto *salir = ui::addNamed<QPushButton>(buttons, "cSalir", QStringLiteral("Salir"));
    connect(salir, &QPushButton::clicked, this, &Form::unload);

    m_tImp = new QTimer(this);
    m_tImp->setObjectName(QStringLiteral("tImp"));
    m_station = new printing::PrintStation(m_tImp, m_lStatus, [this] { pass(); });
}

void frmAdm_Automatico::onLoad()
{
    if (sys::anotherCopyRunning()) {
        ui::MsgBox(QStringLiteral("LA APLICACON YA SE ESTA EJECUTANDO"), ui::Buttons::Ok, QStringLiteral("ERROR"),
                   ui::Icon::Information);
        QMetaObject::invokeMethod(this, &Form::unload, Qt::QueuedConnection);
        return;
    }
    const IniText settings(gConnections.gIniFile);
    // Read as its default, the mode would have the station print documents of another kind.
    if (!settings.isRead()) {
        ShowIniUnreadable(gConnections.gIniFile, settings.failure());
        ui::noteFailedStep();
        return;
    }
    m_mode = setting(settings, QStringLiteral("TIPOIMPRESION"), QStringLiteral("FAC"));
    // Slips are counted from the end of a pass; order passes keep the timer on.
    m_station->setStopsDuringPass(m_mode == QLatin1String("FAC"));
    m_station->start();
}

void frmAdm_Automatico::onUnload()
{
    m_station->stop();
    if (m_slip && !m_slip->isClosed() && IsLayoutRegistered(kSlipLayout) && m_slip != &Layout(kSlipLayout))
        m_slip->close();
}

void frmAdm_Automatico::pass()
{
    // Settings read as their defaults would send documents to the system's printer, and the server marks
    // them printed: a pass that cannot read the file prints nothing and the next one tries again.
    const IniText settings(gConnections.gIniFile);
    if (!settings.isRead()) {
        m_station->setStatus(IniNotReadText(gConnections.gIniFile, settings.failure()));
        m_statusSaysUnread = true;
        return;
    }
    // The file reads again, so the line no longer says it does not; a document that could not be printed
    // stays said until another fails, as it always did.
    if (m_statusSaysUnread) {
        m_station->setStatus({});
        m_statusSaysUnread = false;
    }
    if (m_mode == QLatin1String("FAC"))
        PrintPendientesFac(settings);
    else
        PrintPedidosPOS(settings);
}

void frmAdm_Automatico::PrintPendientesFac(const IniText &settings)
{
    struct Slip {
        int idMovimiento;
        qint64 numero;
        QString idBodega;
        QString usuario;
    };
    const QString bodegas = setting(settings, QStringLiteral("BodegasImp")).remove(QLatin1Char('\''));
    db::Recordset rs =
        printing::StationSql(QStringLiteral("Exec vekGetMovInv @OPCION='M', @Bodegas=") + db::sqlText(bodegas));
    std::vector<Slip> slips;
    for (; !rs.eof(); rs.moveNext())
        slips.push_back({int(rs.field(QStringLiteral("IDMOVIMIENTO")).toInt()),
                         rs.field(QStringLiteral("NUMERO")).toInt(),
                         rs.field(QStringLiteral("IDBODEGA")).textOr(QString()),
                         rs.field(QStringLiteral("USUARIO")).textOr(QString())});
    for (const Slip &s : slips)
        m_station->document(QStringLiteral("NO SE IMPRIMIO: TIPO %1 NUMERO %2 BODEGA %3 - ")
                                .arg(s.idMovimiento)
                                .arg(s.numero)
                                .arg(s.idBodega),
                            [&] { PrintEntregaPendiente(settings, s.idMovimiento, s.numero, s.idBodega, s.usuario); });
}

// The station's own instance of the slip layout, made on first use and kept
// for every later slip, so that a preview of the shared one is left alone.
report::Report &frmAdm_Automatico::slipLayout()
{
    if (!m_slip || m_slip->isClosed())
        m_slip = &NewLayout(kSlipLayout);
    return *m_slip;
}

void frmAdm_Automatico::PrintEntregaPendiente(const IniText &settings, int idMovimiento, qint64 numero,
                                              const QString &idBodega, const QString &usuario)
{
    // The layout's start handler sends the slip to this printer; the pair stays set.
    gOther.gDirectPrinterName =
        settings.value(QStringLiteral("INV-") + gLogin.gIdUsuario, QStringLiteral("PRNDEFAULT"), QString());
    gOther.gDirectPrint = true;
    report::Report &layout = slipLayout();
    PictureList &pictures = ui::form<zCommon>().ListaDeIconos();
    layout.control(QStringLiteral("WMark")).setPicture(pictures.picture(4).toImage());
    layout.control(QStringLiteral("LogCorp")).setPicture(pictures.picture(gSys.gLogoIndex).toImage());
    layout.control(QStringLiteral("NomCorp")).setCaption(gSys.gNomCorp);
    layout.data().setConnectionString(gLogin.gConnectionString);
    // The document's own user goes to the server; the label shows the station's.
    layout.data().setSource(db::Exec(QStringLiteral("Exec vekGetMovInv"))
                                .text(QStringLiteral("OPCION"), QStringLiteral("L"))
                                .text(QStringLiteral("ACTUALIZA"), QStringLiteral("S"))
                                .text(QStringLiteral("IDUSUARIO"), usuario)
                                .num(QStringLiteral("IDMOVIMIENTO"), idMovimiento)
                                .text(QStringLiteral("IDBODEGA"), idBodega)
                                .num(QStringLiteral("NUMERO"), numero));
    layout.control(QStringLiteral("lUsuario")).setCaption(gLogin.gIdUsuario);
    layout.printDirect();
}

void frmAdm_Automatico::PrintPedidosPOS(const IniText &settings)
{
    const QString bodegas = setting(settings, QStringLiteral("BODEGASPOS"));
    const int unit = unitSetting(settings);
    const QString serie = setting(settings, QStringLiteral("SERIEPOS"));
    if (serie.isEmpty() || bodegas.isEmpty() || unit == 0)
        return;
    // The series goes as written in the file: it carries its own quotes when the server needs them.
    db::Recordset rs =
        printing::StationSql(QStringLiteral("Exec vekGetPedidosPOS @Opcion = '01', @Unit=") + db::sqlNum(unit) +
                             QStringLiteral(",@Bodegas=") + db::sqlText(bodegas) + QStringLiteral(", @Serie=") + serie);
    std::vector<std::pair<QString, qint64>> queue;
    for (; !rs.eof() && int(queue.size()) < printing::kStationQueueSize; rs.moveNext())
        queue.emplace_back(rs.field(QStringLiteral("SERIE")).textOr(QString()),
                           rs.field(QStringLiteral("NUMERO")).toInt());
    for (const auto &[s, n] : queue)
        m_station->document(QStringLiteral("NO SE IMPRIMIO: SERIE %1 NUMERO %2 - ").arg(s).arg(n),
                            [&] { PrintTicketPedido(settings, s, n, unit, bodegas); });
}

void frmAdm_Automatico::PrintTicketPedido(const IniText &settings, const QString &serie, qint64 numero, int unit,
                                          const QString &bodegas)
{
    const QString printer = setting(settings, QStringLiteral("PRNPEDIDOS"));
    const db::Recordset lines =
        printing::StationSql(QStringLiteral("Exec vekGetPedidosPOS @OPCION = '02', @SERIE=") + db::sqlText(serie) +
                                 QStringLiteral(", @NUMERO=") + db::sqlNum(numero) + QStringLiteral(",@Unit=") +
                                 db::sqlNum(unit) + QStringLiteral(",@Bodegas=") + db::sqlText(bodegas),
                             QStringLiteral("S"));
    if (lines.recordCount() == 0)
        throw std::runtime_error("EL PEDIDO NO TIENE LINEAS");
    printing::OrderTicket(serie, numero, lines, printing::StationServerTime())
        .print(printer, QStringLiteral("Pedido %1-%2").arg(serie).arg(numero));
}

} // namespace qinv
