/*
 * Shows one invoice cancellation request and lets the user authorise or reject it. The constructor
 * builds read-only header boxes, read-only notes, a line list whose columns come from kLines, a
 * total box and three buttons, with both decisions disabled. Each activation runs Numero_Validate,
 * which clears the window, reads the invoice for the series and number the list set, fills the
 * header from the first row and the list from every row, and only then enables the decisions.
 * decide sends 'C' or 'D' and closes the window on success. onUnload hands the focus back to the
 * pending list, which then reloads.
 */
#include "invoicing/frmMov_AnulacionesData.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoicing/WriteRefusal.h"
#include "invoicing/frmMov_ConAnula.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// The same pattern formats the amount columns and the total, so both read alike.
const QString kAmount = QStringLiteral("##,##0.00");
// Notes longer than this many characters are cut before they are shown.
constexpr int kMaxNotes = 500;

// One list column: its heading, the answer column it reads, its width, and whether it is an
// amount, which right-aligns it and formats it with kAmount.
struct LineColumn {
    const char *title;
    const char *field;
    int width;
    bool amount;
};
// The order here is the order of both the headings and each row's cells, so adding one entry adds
// the column and its values together.
const LineColumn kLines[] = {
    {"IDTABLA", "IDTABLA", 0, false},
    {"CODIGO", "IDARTICULO", 1000, false},
    {"ARTICULO", "ARTICULO", 3000, false},
    {"PRESENTACION", "PRESENTACION", 1500, false},
    {"CANTIDAD", "CANTIDAD", 1000, true},
    {"PRECIO", "PRECIO_FINAL", 1000, true},
    {"VALOR", "VALOR", 1100, true},
    {"BODEGA SALIDA", "SALIDA", 1400, false},
    {"BODEGA ANULACION", "ENTRADA", 1600, false},
};

QLineEdit *box(const char *name)
{
    auto *edit = ui::named<QLineEdit>(name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

frmMov_AnulacionesData::frmMov_AnulacionesData()
{
    setObjectName(QStringLiteral("frmMov_AnulacionesData"));
    setCaption(QStringLiteral("Solicitud de Anulacion de Factura"));
    setFont(QFont(QStringLiteral("Arial Narrow"), 9));
    // Key preview sends every key first to onKeyPreview, which moves focus on Enter and Esc.
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_serie = box("Serie");
    // Series and number come from the list and are only shown, so they are disabled as well as
    // read-only.
    m_serie->setEnabled(false);
    m_numero = box("Numero");
    m_numero->setEnabled(false);
    m_numero->setAlignment(Qt::AlignRight);
    m_tCliente = box("tCliente");
    m_tNit = box("tNit");
    m_tNombre = box("tNombre");
    m_fecha = box("Fecha");
    m_vendedor = box("Vendedor");
    m_motivo = box("Motivo");
    m_observaciones = ui::named<QPlainTextEdit>("Observaciones");
    m_observaciones->setTabChangesFocus(true);
    m_observaciones->setMaximumHeight(ui::twips(900));
    // The filter drops keys so that the notes cannot be changed even though the widget is
    // editable.
    m_observaciones->installEventFilter(this);
    m_chkPed = ui::named<QCheckBox>("chkPed", QStringLiteral("DEJAR PEDIDO ACTIVO"));
    // The box only mirrors PEDIDO_ACTIVO of the answer; the user cannot change it.
    m_chkPed->setEnabled(false);

    auto label = [](const char *text) { return new QLabel(QLatin1String(text)); };
    grid->addWidget(label("SERIE:"), 0, 0);
    grid->addWidget(m_serie, 0, 1);
    grid->addWidget(label("NUMERO:"), 0, 2);
    grid->addWidget(m_numero, 0, 3);
    grid->addWidget(label("FECHA:"), 0, 4);
    grid->addWidget(m_fecha, 0, 5);
    grid->addWidget(label("CLIENTE:"), 1, 0);
    grid->addWidget(m_tCliente, 1, 1);
    grid->addWidget(label("NIT:"), 1, 2);
    grid->addWidget(m_tNit, 1, 3);
    grid->addWidget(m_chkPed, 1, 4, 1, 2);
    grid->addWidget(label("NOMBRE:"), 2, 0);
    grid->addWidget(m_tNombre, 2, 1, 1, 5);
    grid->addWidget(label("VENDEDOR:"), 3, 0);
    grid->addWidget(m_vendedor, 3, 1, 1, 5);
    grid->addWidget(label("MOTIVO:"), 4, 0);
    grid->addWidget(m_motivo, 4, 1, 1, 5);
    grid->addWidget(label("OBSERVACIONES:"), 5, 0, Qt::AlignTop);
    grid->addWidget(m_observaciones, 5, 1, 1, 5);
    grid->setColumnStretch(5, 1);
    grid->setColumnStretch(1, 1);

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    for (const LineColumn &c : kLines)
        m_lvData->addColumn(QLatin1String(c.title), c.width,
                            c.amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    layout->setStretchFactor(m_lvData, 1);

    auto *totals = new QHBoxLayout;
    layout->addLayout(totals);
    totals->addStretch(1);
    totals->addWidget(label("TOTAL:"));
    m_total = box("Total");
    m_total->setAlignment(Qt::AlignRight);
    m_total->setFixedWidth(ui::twips(1600));
    totals->addWidget(m_total);

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    m_cAutorizar = ui::addNamed<QPushButton>(bar, "cAutorizar", QStringLiteral("Autorizar"));
    m_cRechazar = ui::addNamed<QPushButton>(bar, "cRechazar", QStringLiteral("Rechazar"));
    m_btRegresar = ui::addNamed<QPushButton>(bar, "btRegresar", QStringLiteral("Salida"));
    connect(m_cAutorizar, &QPushButton::clicked, this, [this] { decide("C"); });
    connect(m_cRechazar, &QPushButton::clicked, this, [this] { decide("D"); });
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);
    // Nothing is loaded yet, so neither decision can be sent.
    setDecisionsEnabled(false);
    resize(ui::twips(12000), ui::twips(7200));
}

bool frmMov_AnulacionesData::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

// Dropping ShortcutOverride as well keeps editing shortcuts from reaching the notes; Tab and
// Backtab pass, so setTabChangesFocus still moves on.
bool frmMov_AnulacionesData::eventFilter(QObject *watched, QEvent *event)
{
    // The notes are shown, never edited: every key is dropped.
    if (watched == m_observaciones && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
                                       event->type() == QEvent::ShortcutOverride)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmMov_AnulacionesData::setDecisionsEnabled(bool on)
{
    m_cAutorizar->setEnabled(on);
    m_cRechazar->setEnabled(on);
}

// The request is read again on every activation, so the screen shows the server's current state.
void frmMov_AnulacionesData::onActivate()
{
    Guarded([this] { Numero_Validate(); });
}

// The decisions, lines, total and customer boxes are reset first, so an empty or failed answer
// leaves both decisions disabled.
void frmMov_AnulacionesData::Numero_Validate()
{
    setDecisionsEnabled(false);
    m_lvData->clear();
    m_total->setText(QStringLiteral("0.00"));
    for (QLineEdit *customer : {m_tCliente, m_tNombre, m_tNit})
        customer->clear();

    // The number goes through ParseAmount and sqlNum, so it is sent as a number rather than as
    // text.
    db::Recordset rs = RunSql(QStringLiteral("Exec vekGetFacturas @SERIE=") + db::sqlText(m_serie->text()) +
                              QStringLiteral(", @NUMERO=") + db::sqlNum(ParseAmount(m_numero->text())) +
                              QStringLiteral(", @OPCION='Z'"));
    // No row: no request to decide on.
    if (rs.eof())
        return;
    // A row with ERROR equal to 1 carries its message in ERRDESC; it is shown and the decisions
    // stay disabled.
    if (rs.hasColumn(QStringLiteral("ERROR")) && rs[QStringLiteral("ERROR")].value().toInt() == 1) {
        ui::MsgBox(rs[QStringLiteral("ERRDESC")].textOr(QString()), ui::Buttons::Ok, QStringLiteral("ERROR"),
                   ui::Icon::Information);
        return;
    }
    // The header is read from the first row, and the loop below starts from that same row, so it
    // is also the first line.
    auto text = [&rs](const char *column) { return rs[QLatin1String(column)].textOr(QString()); };
    m_chkPed->setChecked(text("PEDIDO_ACTIVO") == QLatin1String("S"));
    m_tCliente->setText(text("IDCLIENTE"));
    m_tNit->setText(text("TNIT"));
    m_tNombre->setText(text("TNOMBRE"));
    m_vendedor->setText(text("IDVENDEDOR") + QStringLiteral(" - ") + text("VENDEDOR"));
    m_fecha->setText(FormatOr(rs[QStringLiteral("FECHA")].value(), format::patterns::ShownDate, {}));
    m_motivo->setText(text("MOTIVO"));
    m_observaciones->setPlainText(text("OBSERVACIONES").left(kMaxNotes));

    double total = 0;
    std::vector<QStringList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (const LineColumn &c : kLines)
            row << (c.amount ? FormatOr(rs[QLatin1String(c.field)].value(), kAmount, {}) : text(c.field));
        // The total adds the raw VALOR values, not the formatted text: lines of 1,234.50 and 10.00
        // give 1,244.50.
        total += ParseAmount(rs[QStringLiteral("VALOR")]);
        rows.push_back(row);
    }
    m_lvData->addItems(rows);
    m_total->setText(format::VbFormat(total, kAmount));
    // The decisions are enabled only once the header and all the lines have loaded.
    setDecisionsEnabled(true);
}

// The number must parse as a whole number after trimming: "12 " is sent as 12, while "1,000" or
// "12.5" show the error and nothing is sent.
void frmMov_AnulacionesData::decide(const char *option)
{
    // The number goes into the statement as the list gave it, and only as a
    // whole number.
    bool whole = false;
    const qint64 numero = m_numero->text().trimmed().toLongLong(&whole);
    if (!whole) {
        ShowError(QStringLiteral("NUMERO DE FACTURA NO VALIDO"));
        return;
    }
    Guarded([&] {
        const db::Recordset answer =
            RunSql(QStringLiteral("Exec vekSetFacturas @OPCION='") + QLatin1String(option) +
                   QStringLiteral("', @USUARIO=") + db::sqlText(gLogin.gIdUsuario) + QStringLiteral(", @SERIE=") +
                   db::sqlText(m_serie->text()) + QStringLiteral(", @NUMERO=") + db::sqlNum(numero));
        // When WriteRefusal finds a refusal, its text is shown and the window stays open with the
        // same request.
        if (const auto refusal = WriteRefusal(answer)) {
            ShowError(*refusal);
            return;
        }
        ui::MsgBox(QStringLiteral("INSTRUCCION GIRADA EXITOSAMENTE"), ui::Buttons::Ok, QStringLiteral("INFO"),
                   ui::Icon::Information);
        // On success the window closes, and onUnload sends the focus back to the list.
        unload();
    });
}

// The list was disabled when it opened this request.
void frmMov_AnulacionesData::onUnload()
{
    // Given the focus, the list reads the requests again.
    if (auto *list = ui::FormRegistry::find<frmMov_ConAnula>()) {
        list->setEnabled(true);
        ui::activate(list);
    }
}

} // namespace qinv
