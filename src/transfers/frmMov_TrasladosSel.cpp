/*
 * Lists the transfers that match the warehouse, date and state filters, and is the starting point
 * for the actions on one of them. Each activation runs the query again, so coming back from a
 * child window shows its changes. Most actions take the number or state letter of the selected row
 * (the first row when none is selected), check it with the server, run a statement and read the
 * list again. Dispatch and receipt both end in changeState, which then offers to print vouchers on
 * the direct printer. The TraMODE parameter read at load only renames the dispatch and receipt
 * buttons.
 */
#include "transfers/frmMov_TrasladosSel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ini/Ini.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Bloqueos.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/SystemData.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "shell/frmAdm_Impresora.h"
#include "transfers/TrasladoVoucher.h"
#include "transfers/TrasladosSql.h"
#include "transfers/frmMov_Traslados2New.h"
#include "transfers/frmMov_TrasladosData.h"

namespace qinv {

namespace {

// This item sits first in both combos and is selected after every fill.
const QString allWarehouses = QStringLiteral("  *** - TODAS LAS BODEGAS");
// The first letter of the chosen entry is the state sent to the list query. "P" is selected at
// load.
const char *const states[] = {"P - PENDIENTE", "T - EN TRANSITO", "C - COMPLETADO", "A - ANULADO"};
// This pattern formats the "Se Autocompleta:" column.
const QString stampPattern = QStringLiteral("dd-MMM-yyyy hh:mm");

QLabel *fieldLabel(const char *text)
{
    return new QLabel(QString::fromUtf8(text));
}

} // namespace

frmMov_TrasladosSel::frmMov_TrasladosSel()
{
    setObjectName(QStringLiteral("frmMov_TrasladosSel"));
    setCaption(QStringLiteral("Traslados entre bodegas"));

    auto *layout = new QVBoxLayout(this);
    auto *filters = new QGridLayout;
    layout->addLayout(filters);
    m_cbSaleDe = ui::named<QComboBox>("cbSaleDe");
    m_cbEntraEn = ui::named<QComboBox>("cbEntraEn");
    for (QComboBox *combo : {m_cbSaleDe, m_cbEntraEn}) {
        combo->setMinimumWidth(ui::twips(4200));
        combo->setMaxVisibleItems(20);
    }
    m_fechaDel = ui::named<ui::DateBox>("FechaDel");
    m_fechaAl = ui::named<ui::DateBox>("FechaAl");
    m_estado = ui::named<QComboBox>("Estado");
    filters->addWidget(fieldLabel("SALE DE:"), 0, 0);
    filters->addWidget(m_cbSaleDe, 0, 1);
    filters->addWidget(fieldLabel("ENTRA EN:"), 1, 0);
    filters->addWidget(m_cbEntraEn, 1, 1);
    filters->setColumnMinimumWidth(2, ui::twips(600));
    filters->addWidget(fieldLabel("FECHAS:"), 0, 3);
    auto *dates = new QHBoxLayout;
    dates->addWidget(fieldLabel("DE:"));
    dates->addWidget(m_fechaDel);
    dates->addSpacing(ui::twips(240));
    dates->addWidget(fieldLabel("A:"));
    dates->addWidget(m_fechaAl);
    filters->addLayout(dates, 0, 4);
    filters->addWidget(fieldLabel("ESTADO:"), 1, 3);
    auto *state = new QHBoxLayout;
    state->addWidget(m_estado);
    state->addStretch();
    filters->addLayout(state, 1, 4);
    filters->setColumnStretch(5, 1);

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    struct ColumnDesign {
        const char *title;
        int twips;
    };
    const ColumnDesign columns[] = {{"LIBERADO", 1100}, {"Número", 1000},          {"Fecha", 1400},
                                    {"Sale de:", 2600}, {"Entra en:", 2600},       {"Usuario", 1300},
                                    {"Estado", 800},    {"Se Autocompleta:", 2000}};
    for (const ColumnDesign &c : columns)
        m_lvData->addColumn(QString::fromUtf8(c.title), c.twips);
    // A double-click opens the selected transfer; Enter does nothing here.
    connect(m_lvData, &ui::ListView::itemActivated, this, &frmMov_TrasladosSel::modificar);
    connect(m_lvData, &ui::ListView::keyDown, this, [](QKeyEvent *event) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    });

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    struct Button {
        const char *name;
        const char *caption;
        const char *toolTip;
        void (frmMov_TrasladosSel::*action)();
    };
    // Entries with no action get their handlers below: Entregado and Recibido call marcar with a
    // flag, and the last Salida closes the window.
    const Button buttons[] = {
        {"cNuevo", "Nuevo", "Nuevo Ingreso", &frmMov_TrasladosSel::nuevo},
        {"cModificar", "Modificar", "", &frmMov_TrasladosSel::modificar},
        {"cLotes", "Lotes", "Cambio de Lotes", &frmMov_TrasladosSel::cambioLotes},
        {"btCancelar", "Anular", "", &frmMov_TrasladosSel::anular},
        {"cSalida_Bodega", "Salida", "Generar Nota de Salida de Producto", &frmMov_TrasladosSel::salidaBodega},
        {"cEntrada_Bodega", "Entrada", "Generar Nota de Entrada de Producto", &frmMov_TrasladosSel::entradaBodega},
        {"cEntregado", "Entregado", "", nullptr},
        {"cRecibido", "Recibido", "Generar Nota de Entrada de Producto", nullptr},
        {"cImprimir", "Imprimir", "", &frmMov_TrasladosSel::imprimir},
        {"cConsultar", "Consultar", "", &frmMov_TrasladosSel::LoadTraslados},
        {"cSalida", "Salida", "", nullptr},
    };
    for (const Button &b : buttons) {
        auto *button = ui::addNamed<QPushButton>(bar, b.name, QString::fromUtf8(b.caption));
        button->setToolTip(QString::fromUtf8(b.toolTip));
        if (b.action)
            connect(button, &QPushButton::clicked, this, [this, action = b.action] { (this->*action)(); });
    }
    // These buttons are looked up by name after creation. The first "Salida" button is named
    // cSalida_Bodega, so cSalida is the one that closes the window.
    connect(findChild<QPushButton *>(QStringLiteral("cEntregado")), &QPushButton::clicked, this,
            [this] { marcar(true); });
    connect(findChild<QPushButton *>(QStringLiteral("cRecibido")), &QPushButton::clicked, this,
            [this] { marcar(false); });
    connect(findChild<QPushButton *>(QStringLiteral("cSalida")), &QPushButton::clicked, this, &ui::Form::unload);
    m_cSalidaBodega = findChild<QPushButton *>(QStringLiteral("cSalida_Bodega"));
    m_cEntradaBodega = findChild<QPushButton *>(QStringLiteral("cEntrada_Bodega"));

    resize(ui::twips(14400), ui::twips(7200));
}

void frmMov_TrasladosSel::onLoad()
{
    Guarded([this] {
        // The parameter is read once per load. Only "D" renames the two buttons; their actions
        // stay the same.
        m_traMode = GetParameter(QStringLiteral("TraMODE"));
        m_estado->clear();
        for (const char *state : states)
            m_estado->addItem(QString::fromLatin1(state));
        m_estado->setCurrentIndex(0);
        // The workstation's clock, not the server's.
        const QDate today = QDate::currentDate();
        // The default period runs from the first of the current month to today.
        m_fechaDel->setDate(QDate(today.year(), today.month(), 1));
        m_fechaAl->setDate(today);
        fillWarehouses();
        if (m_traMode == QLatin1String("D")) {
            m_cSalidaBodega->setText(QStringLiteral("Iniciar Tr."));
            m_cSalidaBodega->setToolTip(QStringLiteral("Iniciar proceso de Traslado"));
            m_cEntradaBodega->setText(QStringLiteral("Finalizar Tr."));
            m_cEntradaBodega->setToolTip(QStringLiteral("Finalizar proceso de Traslado"));
        }
    });
}

void frmMov_TrasladosSel::fillWarehouses()
{
    m_cbSaleDe->clear();
    m_cbEntraEn->clear();
    QStringList items{allWarehouses};
    const db::Recordset rs = RunSql(QStringLiteral("EXEC vekGetBodegas @OPCION='D'"));
    for (const QStringList &row : ColumnTexts(rs, {QStringLiteral("IDBODEGA"), QStringLiteral("NOMBRE")}))
        items << PadText(row[0], 5, QString()) + QStringLiteral(" - ") + row[1];
    m_cbSaleDe->addItems(items);
    m_cbEntraEn->addItems(items);
    m_cbSaleDe->setCurrentIndex(0);
    m_cbEntraEn->setCurrentIndex(0);
}

void frmMov_TrasladosSel::onActivate()
{
    LoadTraslados();
}

void frmMov_TrasladosSel::LoadTraslados()
{
    Guarded([this] {
        // A warehouse is known by the first five characters of its item: its
        // code padded to five, or "  ***" for every warehouse.
        const QString sql = traslados::listSql(m_cbSaleDe->currentText().left(5), m_cbEntraEn->currentText().left(5),
                                               m_fechaDel->date(), m_fechaAl->date(), m_estado->currentText().left(1));
        const db::Recordset rs = RunSql(sql);
        std::vector<QStringList> rows =
            ColumnTexts(rs, {QStringLiteral("LIBERADO"), QStringLiteral("NUMERO"), QStringLiteral("NOMBRE_SALIDA"),
                             QStringLiteral("NOMBRE_ENTRADA"), QStringLiteral("USUARIO"), QStringLiteral("ESTADO")});
        // FECHA and FechaEntregaRecibe are formatted from their raw values and inserted at
        // ColFecha and ColAutocompleta. Those positions must match the column titles, since each
        // insert shifts the text columns after it.
        const int fecha = rs.requiredColumn(QStringLiteral("FECHA"));
        const int autocompleta = rs.requiredColumn(QStringLiteral("FechaEntregaRecibe"));
        // Transfers of a period share their days: each day is formatted once.
        QHash<QDate, QString> days;
        for (size_t i = 0; i < rows.size(); ++i) {
            const QVariantList &values = rs.rows()[i];
            const QVariant &day = values[fecha];
            QString shown;
            // Only dates and date-times go through the cache, keyed by their date. A null or any
            // other value is formatted each time.
            if (day.typeId() == QMetaType::QDateTime || day.typeId() == QMetaType::QDate) {
                auto it = days.find(day.toDate());
                if (it == days.end())
                    it = days.insert(day.toDate(), format::VbFormat(day, format::patterns::ShownDate));
                shown = *it;
            } else {
                shown = format::VbFormat(day, format::patterns::ShownDate);
            }
            rows[i].insert(ColFecha, shown);
            rows[i].insert(ColAutocompleta, FormatOr(values[autocompleta], stampPattern, QStringLiteral("N/A")));
        }
        m_lvData->clear();
        m_lvData->addItems(rows);
        // On an empty result nothing is selected and the column widths stay as they were.
        if (m_lvData->count() > 0) {
            m_lvData->setSelectedRow(0);
            for (const int column : {ColSaleDe, ColEntraEn, ColAutocompleta})
                AutoSizeListViewColumns(m_lvData, column);
        }
    });
}

bool frmMov_TrasladosSel::hasRows() const
{
    return m_lvData->count() > 0;
}

int frmMov_TrasladosSel::selectedNumero() const
{
    // With no selection, the first row's number is used. Every caller checks hasRows first.
    return m_lvData->subItem(std::max(m_lvData->selectedRow(), 0), ColNumero).toInt();
}

QString frmMov_TrasladosSel::selectedEstado() const
{
    return m_lvData->subItem(std::max(m_lvData->selectedRow(), 0), ColEstado);
}

void frmMov_TrasladosSel::chooseDirectPrinter()
{
    // These are global print settings: the user's document printer is chosen and direct printing
    // is switched on. PrintTraslado and the receipt path both rely on them.
    gOther.gDirectPrint = true;
    gOther.gDirectPrinterName = UserDocumentPrinter();
}

void frmMov_TrasladosSel::nuevo()
{
    // The list hides itself while the new-transfer window is open.
    Guarded([this] { frmMov_Traslados2New::openFrom(*this, ui::CallerOnOpen::Hide); });
}

void frmMov_TrasladosSel::openEditable(const std::function<void(int numero)> &open)
{
    // With an empty list, nothing is sent to the server.
    if (!hasRows())
        return;
    Guarded([&] {
        const int numero = selectedNumero();
        if (CheckTrasladoEditable(numero))
            open(numero);
    });
}

void frmMov_TrasladosSel::modificar()
{
    openEditable([this](int numero) {
        // The list is hidden before the transfer window opens, so that window's onUnload can give
        // it back.
        hide();
        frmMov_TrasladosData::openFor(this, numero);
    });
}

// Changing the lots of the lines changes the transfer: the same check as opening it.
void frmMov_TrasladosSel::cambioLotes()
{
    openEditable([this](int numero) {
        // The lot change gives this list back, enabled, when it closes.
        ui::Form &lots = Window(QStringLiteral("frmMov_TrasladosLot"));
        // The number reaches the lot window through its Tag.
        lots.setTag(QString::number(numero));
        setEnabled(false);
        lots.showForm();
    });
}

void frmMov_TrasladosSel::anular()
{
    Guarded([this] {
        // Without permission X10, nothing is sent.
        if (!CheckMenuPermission(QStringLiteral("X10"), gLogin.gIdUsuario, false))
            return;
        // With an empty list, the list is read again instead, so an out-of-date empty view gets
        // refreshed.
        if (!hasRows()) {
            LoadTraslados();
            return;
        }
        // An annulled transfer is skipped with no message.
        if (selectedEstado() == QLatin1String("A"))
            return;
        // No confirmation: the server decides from which states a transfer may be annulled.
        const db::Recordset rs = RunSql(traslados::annulSql(selectedNumero(), gLogin.gIdUsuario));
        // The server's answer is shown as given, and the list is read again whatever it said.
        ui::MsgBox(traslados::readAnnulMessage(rs), ui::Buttons::Ok, QStringLiteral("INFO"), ui::Icon::Information);
        LoadTraslados();
    });
}

void frmMov_TrasladosSel::salidaBodega()
{
    if (!hasRows())
        return;
    Guarded([this] {
        // The number is kept before the list is read again: a dispatched
        // transfer leaves the "P" list, and its vouchers still print it.
        const int numero = selectedNumero();
        if (!CheckTrasladoEditable(numero))
            return;
        // A non-empty text from the pre-check stops the dispatch before the user is asked
        // anything.
        const QString reason = traslados::readErrorText(RunSql(traslados::dispatchCheckSql(numero)));
        if (!reason.isEmpty()) {
            ShowError(reason);
            return;
        }
        if (!ui::AskYesNo(QStringLiteral("DESEA INICIAR EL PROCESO DE TRASLADO"), QStringLiteral("CONTINUAR?")))
            return;
        // "S" makes PrintTraslado offer the exit voucher and the pilot sheet.
        changeState(traslados::dispatchSql(numero, gLogin.gIdUsuario), numero, QStringLiteral("S"));
    });
}

void frmMov_TrasladosSel::entradaBodega()
{
    // Every receipt attempt prepares the direct printer first, whatever follows.
    if (!Guarded([this] { chooseDirectPrinter(); }))
        return;
    // Annulled transfers are not received. For any other state, the server's answer decides.
    if (!hasRows() || selectedEstado() == QLatin1String("A"))
        return;
    Guarded([this] {
        const int numero = selectedNumero();
        if (!ui::AskYesNo(QStringLiteral("DESEA GENERAR ENTRADA DE PRODUCTOS"), QStringLiteral("CONTINUAR?")))
            return;
        // "E" is not "S", so PrintTraslado uses the entry voucher.
        changeState(traslados::receiveSql(numero, gLogin.gIdUsuario), numero, QStringLiteral("E"));
    });
}

// Dispatch and receipt end alike: the server's text either way, and after a
// change the list read again and the vouchers of the number that was sent.
void frmMov_TrasladosSel::changeState(const QString &sql, int numero, const QString &voucherKind)
{
    const traslados::StateChange answer = traslados::readStateChange(RunSql(sql));
    // A refused change stops here, with no new read of the list and no printing.
    if (!answer.done) {
        ui::MsgBox(answer.message, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
        return;
    }
    ui::MsgBox(answer.message, ui::Buttons::Ok, QStringLiteral("ACTUALIZADO"), ui::Icon::Information);
    LoadTraslados();
    // The number passed in is used rather than the selection, which the new read may have moved.
    PrintTraslado(numero, voucherKind);
}

void frmMov_TrasladosSel::marcar(bool entregado)
{
    if (!hasRows())
        return;
    Guarded([this, entregado] {
        const int numero = selectedNumero();
        // The flag picks both the statement and the success message. Either way, the list is read
        // again after a success.
        const QString sql = entregado ? traslados::markDeliveredSql(numero, gLogin.gIdUsuario)
                                      : traslados::markReceivedSql(numero, gLogin.gIdUsuario);
        const QString reason = traslados::readErrorText(RunSql(sql));
        if (!reason.isEmpty()) {
            ShowError(reason);
            return;
        }
        if (entregado)
            ui::MsgBox(QStringLiteral("Traslado marcado como entregado exitosamente"), ui::Buttons::Ok,
                       QStringLiteral("Entregado"), ui::Icon::Information);
        else
            ui::MsgBox(QStringLiteral("Traslado marcado como recibido exitosamente"), ui::Buttons::Ok,
                       QStringLiteral("Recibido"), ui::Icon::Information);
        LoadTraslados();
    });
}

void frmMov_TrasladosSel::imprimir()
{
    // On an empty list, no preview is made.
    if (hasRows())
        PreviewTraslado();
}

void frmMov_TrasladosSel::PreviewTraslado()
{
    if (!hasRows())
        return;
    const QString estado = selectedEstado();
    const int numero = selectedNumero();
    // A pre-print of a pending transfer keeps the direct printer of an earlier
    // print; the previews of the printed vouchers do not.
    if (estado != QLatin1String("P"))
        gOther.gDirectPrint = false;
    // Pending and in transit: the exit voucher; later on, the entry voucher.
    const bool exit = estado == QLatin1String("P") || estado == QLatin1String("T");
    // The static_cast gives both branches of the ?: the same base type, since the two registry
    // calls return different types.
    TrasladoVoucher &voucher = exit ? static_cast<TrasladoVoucher &>(report::Registry::create<arMov_TrasladosSalida>())
                                    : report::Registry::create<arMov_TrasladosEntrada>();
    // shown is false when anything in the block failed. The voucher is then closed here, while a
    // preview that was shown is left open.
    const bool shown = Guarded([&] {
        const bool pending = estado == QLatin1String("P");
        // Pending transfers get the pre-print mark; later states get the reprint mark.
        voucher.setCopia(pending ? TrasladoVoucher::PreImpresion : TrasladoVoucher::ReImpresion);
        voucher.prepare(numero);
        if (pending)
            voucher.hideExitDocument();
        // Without X11, the preview still opens but printing from it is disabled.
        if (!CheckMenuPermission(QStringLiteral("X11"), gLogin.gIdUsuario, true))
            voucher.setPrintEnabled(false);
        if (pending)
            voucher.setTag(QStringLiteral("PRE IMPRESION DE TRASLADOS"));
        voucher.preview();
    });
    if (!shown)
        voucher.close();
}

void frmMov_TrasladosSel::PrintTraslado(int numero, const QString &kind)
{
    // The direct printer is set before the question, so direct printing stays on even when the
    // user declines.
    chooseDirectPrinter();
    const bool exit = kind == QLatin1String("S");
    const QString title = QStringLiteral("Imprimir?");
    if (!ui::AskYesNo(exit ? QStringLiteral("Desea imprimir comprobante(s) de salida?")
                           : QStringLiteral("Desea imprimir comprobante(s) de entrada?"),
                      title))
        return;
    // One report object prints every copy: only the copy mark changes between them.
    TrasladoVoucher &voucher = exit ? static_cast<TrasladoVoucher &>(report::Registry::create<arMov_TrasladosSalida>())
                                    : report::Registry::create<arMov_TrasladosEntrada>();
    // The guard closes the voucher on every exit after it is created, including a failed print.
    const auto done = qScopeGuard([&voucher] { voucher.close(); });
    Guarded([&] {
        voucher.prepare(numero);
        // prepare runs once. The original always prints, the pilot sheet prints only for exit
        // vouchers and on a yes, and the archive sheet prints on a yes for both kinds.
        voucher.setCopia(TrasladoVoucher::Original);
        voucher.printDirect();
        if (exit && ui::AskYesNo(QStringLiteral("Desea imprimir hoja de piloto?"), title)) {
            voucher.setCopia(TrasladoVoucher::Piloto);
            voucher.printDirect();
        }
        if (ui::AskYesNo(QStringLiteral("Desea imprimir hoja de archivo?"), title)) {
            voucher.setCopia(TrasladoVoucher::Archivo);
            voucher.printDirect();
        }
    });
}

} // namespace qinv
