/*
 * Edits the header of a sales return in one of two modes chosen by the hidden Parametro1 label. In
 * the new mode the invoice is checked by series and number, a reason is required, and
 * vekSetDevoluciones option "04" creates the return. On success the window closes and onUnload
 * opens the lines window with the new id. In the modify mode ("M", Tag holding the id), activation
 * loads the header through option "07", the invoice fields are locked, and "Grabar" saves the
 * reason and notes through option "08". On closing, control returns to whichever window opened
 * this one.
 */
#include "invoicing/returns/frmMov_DevolucionesNew.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoicing/returns/frmMov_DevolucionesEnc.h"
#include "lookups/PickList.h"
#include "lookups/zConsultas2.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

const QString kLinesWindowDevolucionesNew = QStringLiteral("frmMov_DevolucionesDet");
// The lookup kind passed to the Consultas2 request that fills the series box.
constexpr int kSeriesOfUser = 13;
// Upper limit, in characters, on the notes box; longer text is cut in the textChanged handler.
constexpr int kMaxNotesDevolucionesNew = 1000;

// A whole number above 0 from a box or a key, 0 for anything else: only
// such a number is written into a statement.
qlonglong positiveNumber(const QString &text)
{
    // Examples: " 42 " gives 42, while "-3", "0", "4a" and "" all give 0.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

QString fieldText(const db::Recordset &rs, const char *name)
{
    // A null field gives "".
    return rs[QLatin1String(name)].textOr(QString());
}

} // namespace

frmMov_DevolucionesNew::frmMov_DevolucionesNew()
{
    setObjectName(QStringLiteral("frmMov_DevolucionesNew"));
    setCaption(QStringLiteral("Nueva Devolución"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    // Read-only: the series is filled only by the lookup (double click or F1), which also fills
    // the SerieN label.
    m_serie = ui::named<QLineEdit>("Serie");
    m_serie->setReadOnly(true);
    m_serie->setMaxLength(5);
    m_serie->setMaximumWidth(ui::twips(1200));
    m_serie->setToolTip(QStringLiteral("Doble click o F1 para consultar"));
    m_serieN = ui::named<QLabel>("SerieN");
    m_numero = ui::named<QLineEdit>("Numero");
    m_numero->setMaxLength(12);
    m_numero->setMaximumWidth(ui::twips(1800));
    InstallDigitFilter(m_numero);
    m_cliente = ui::named<QLabel>("Cliente");
    m_motivo = ui::named<ui::KeyCombo>("IdMotivoDevolucion");
    m_inventario = ui::named<QCheckBox>("Inventario");
    m_observaciones = ui::named<QPlainTextEdit>("Observaciones");
    m_observaciones->setTabChangesFocus(true);
    m_parametro1 = ui::named<QLabel>("Parametro1");
    m_parametro1->hide();

    int row = 0;
    // With a widget beside it, the box takes column 1 and the extra widget column 2; otherwise the
    // box spans both columns.
    const auto addRow = [&](const QString &label, QWidget *box, QWidget *beside = nullptr) {
        grid->addWidget(new QLabel(label), row, 0, Qt::AlignLeft | Qt::AlignTop);
        if (beside) {
            grid->addWidget(box, row, 1);
            grid->addWidget(beside, row, 2);
        } else {
            grid->addWidget(box, row, 1, 1, 2);
        }
        ++row;
    };
    addRow(QStringLiteral("Serie Factura:"), m_serie, m_serieN);
    addRow(QStringLiteral("Número Factura:"), m_numero);
    addRow(QStringLiteral("Cliente:"), m_cliente);
    addRow(QStringLiteral("Motivo de Devolucion:"), m_motivo);
    addRow(QStringLiteral("Afecta Inventario:"), m_inventario);
    addRow(QStringLiteral("Observaciones:"), m_observaciones);
    grid->setColumnStretch(2, 1);
    // The last row, the notes, takes the spare height.
    grid->setRowStretch(row - 1, 1);
    layout->addWidget(m_parametro1);

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    m_btActualizar = ui::addNamed<QPushButton>(bar, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(bar, "btRegresar", QStringLiteral("Salir"));
    connect(m_btActualizar, &QPushButton::clicked, this, &frmMov_DevolucionesNew::grabar);
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);

    onPickRequest(m_serie, PickKeys::DoubleClickOrF1, [this] { lookUpSerie(); });
    // The chosen reason key is kept in the control tag, and both saves read it from there rather
    // than from the current index.
    connect(m_motivo, &QComboBox::activated, this, [this] { SetControlTag(m_motivo, m_motivo->key()); });
    connect(m_observaciones, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText raises textChanged again, but by then the text is at the limit, so the
        // handler does not recurse a second time.
        if (m_observaciones->toPlainText().size() > kMaxNotesDevolucionesNew) {
            QTextCursor cursor = m_observaciones->textCursor();
            m_observaciones->setPlainText(m_observaciones->toPlainText().left(kMaxNotesDevolucionesNew));
            // Replacing the text resets the cursor, so it is put at the end of the cut text.
            cursor.movePosition(QTextCursor::End);
            m_observaciones->setTextCursor(cursor);
        }
    });
    // The check moves the focus itself when series or number is missing;
    // leaving the box is never refused. "Grabar" checks again on its own.
    ui::CheckOnLeave(m_numero,
                     [this] {
                         Guarded([this] { CheckFactura(); });
                         return true;
                     },
                     {m_btActualizar, m_btRegresar});
    resize(ui::twips(7200), ui::twips(4800));
}

void frmMov_DevolucionesNew::onLoad()
{
    Guarded([this] {
        // The reason list is filled only once, at load; LoadDevolucion then selects in it on every
        // activation.
        FillDbCombo(m_motivo, QStringLiteral("Motivo"), QStringLiteral("IdMotivoDevolucion"),
                    QStringLiteral("Exec vekGetDevoluciones @Opcion='03'"));
    });
}

bool frmMov_DevolucionesNew::modifying() const
{
    return m_parametro1->text() == QLatin1String("M");
}

void frmMov_DevolucionesNew::onActivate()
{
    if (modifying())
        Guarded([this] { LoadDevolucion(); });
}

bool frmMov_DevolucionesNew::onKeyPreview(QKeyEvent *event)
{
    // The notes take Enter as a new line only when it is not a field move:
    // as everywhere in this window, Enter goes to the next field.
    return moveFocusOnEnterEsc(event);
}

void frmMov_DevolucionesNew::lookUpSerie()
{
    // In the modify mode the series box is disabled, so the lookup does nothing there.
    if (!m_serie->isEnabled())
        return;
    Consultas2Request request;
    request.kind = kSeriesOfUser;
    request.mode = QStringLiteral("TL01");
    request.codeBox = m_serie;
    request.label = m_serieN;
    // This window stays disabled while the lookup is open.
    setEnabled(false);
    openConsultas2(this, request);
}

void frmMov_DevolucionesNew::LoadDevolucion()
{
    const db::Recordset rs = RunSql(QStringLiteral("Exec vekGetDevoluciones @Opcion='07', @IdDevolucion=") +
                                    QString::number(positiveNumber(tag())));
    if (!rs.eof()) {
        m_serie->setText(fieldText(rs, "Serie"));
        m_serieN->setText(fieldText(rs, "SerieN"));
        m_numero->setText(fieldText(rs, "Numero"));
        m_cliente->setText(fieldText(rs, "tNombre"));
        const QString motivo = fieldText(rs, "IdMotivoDevolucion");
        // The tag gets the stored key even when the combo cannot show it, so SaveDevolucion still
        // sends the stored reason.
        SetControlTag(m_motivo, motivo);
        if (!m_motivo->setCurrentKey(motivo))
            m_motivo->setCurrentIndex(m_motivo->findText(fieldText(rs, "Motivo")));
        m_inventario->setChecked(fieldText(rs, "Inventario") == QLatin1String("S"));
        m_observaciones->setPlainText(fieldText(rs, "Observaciones"));
    }
    // Series, number and stock flag stay locked even when no header row came back.
    for (QWidget *fixed : std::initializer_list<QWidget *>{m_serie, m_numero, m_inventario})
        fixed->setEnabled(false);
    m_motivo->setFocus();
}

bool frmMov_DevolucionesNew::CheckFactura()
{
    // Reset first, so every early return leaves the invoice marked as not valid.
    m_facturaValida = false;
    if (m_serie->text().isEmpty()) {
        ShowError(QStringLiteral("Debe seleccionar una serie"));
        m_serie->setFocus();
        return false;
    }
    const qlonglong numero = positiveNumber(m_numero->text());
    if (numero == 0) {
        ShowError(QStringLiteral("Debe ingrear un numero de factura"));
        m_numero->setFocus();
        return false;
    }
    const db::Recordset rs =
        RunSql(QStringLiteral("Exec vekGetDevoluciones @Opcion='04', @Serie=") + db::sqlText(m_serie->text()) +
               QStringLiteral(", @Numero=") + QString::number(numero) + QStringLiteral(", @IdUsuario=") +
               db::sqlText(gLogin.gIdUsuario));
    // An answer without its row raises: nothing says the invoice may be returned.
    m_cliente->setText(fieldText(rs, "tNombre"));
    const QString error = fieldText(rs, "Error");
    // A non-empty Error column is the server's refusal; its text is shown as is.
    if (!error.isEmpty()) {
        ShowError(error);
        return false;
    }
    m_facturaValida = true;
    return true;
}

void frmMov_DevolucionesNew::grabar()
{
    // The mode decides the statement: "M" updates the existing return, otherwise a new one is
    // created.
    if (modifying())
        Guarded([this] { SaveDevolucion(); });
    else
        Guarded([this] { create(); });
}

void frmMov_DevolucionesNew::SaveDevolucion()
{
    const db::Recordset rs = RunSql(
        QStringLiteral("Exec vekSetDevoluciones @Opcion='08', @IdDevolucion=") +
        QString::number(positiveNumber(tag())) + QStringLiteral(", @IdUsuario=") + db::sqlText(gLogin.gIdUsuario) +
        QStringLiteral(", @Observaciones=") + db::sqlText(m_observaciones->toPlainText()) +
        QStringLiteral(", @IdMotivoDevolucion=") + QString::number(positiveNumber(ControlTag(m_motivo))));
    // An empty answer is taken as success; a row is checked only for a non-empty Error column.
    if (!rs.eof()) {
        const QString error = fieldText(rs, "Error");
        if (!error.isEmpty())
            ShowError(error);
    }
    // The window closes whether or not the server refused the change.
    unload();
}

void frmMov_DevolucionesNew::create()
{
    // The invoice is checked again, even if the number box already passed the check on leave.
    if (!CheckFactura())
        return;
    // The reason comes from the control tag set when a reason is picked; with none it is 0 and the
    // save stops here.
    const qlonglong motivo = positiveNumber(ControlTag(m_motivo));
    if (motivo == 0) {
        ShowError(QStringLiteral("Debe seleccionar un motivo de devolucion"));
        m_motivo->setFocus();
        return;
    }
    const db::Recordset rs =
        RunSql(QStringLiteral("Exec vekSetDevoluciones @Opcion='04', @Serie=") + db::sqlText(m_serie->text()) +
               QStringLiteral(", @Numero=") + QString::number(positiveNumber(m_numero->text())) +
               QStringLiteral(", @IdUsuario=") + db::sqlText(gLogin.gIdUsuario) + QStringLiteral(", @Observaciones=") +
               db::sqlText(m_observaciones->toPlainText()) + QStringLiteral(", @IdMotivoDevolucion=") +
               QString::number(motivo) + QStringLiteral(", @Inventario='") +
               (m_inventario->isChecked() ? QLatin1Char('S') : QLatin1Char('N')) + QLatin1Char('\''));
    // Without the new id there is no return to give lines to: the window
    // keeps what the user typed.
    const qlonglong id = rs.eof() ? 0 : positiveNumber(fieldText(rs, "IdDevolucion"));
    if (id == 0) {
        // The server's Error text is used when there is one; otherwise a fixed message says that
        // no id came back.
        const QString error = !rs.eof() && rs.hasColumn(QStringLiteral("Error")) ? fieldText(rs, "Error") : QString();
        ShowError(error.isEmpty() ? QStringLiteral("NO SE RECIBIO EL NUMERO DE LA DEVOLUCION") : error);
        return;
    }
    m_idDevolucion = QString::number(id);
    // m_creada makes onUnload open the lines window instead of returning to the list.
    m_creada = true;
    unload();
}

void frmMov_DevolucionesNew::onUnload()
{
    if (modifying()) {
        // In the modify mode the opener is the lines window: it is re-enabled and brought back
        // only if it is still open.
        if (ui::Form *lines = FindOpenWindow(kLinesWindowDevolucionesNew)) {
            lines->setEnabled(true);
            ui::activate(lines);
        }
        return;
    }
    if (m_creada) {
        // The list stays disabled until the lines window closes.
        Guarded([this] {
            // Window gives the lines window, opening it if needed; its Tag is set before it is
            // shown so that its activation reads the new return.
            ui::Form &lines = Window(kLinesWindowDevolucionesNew);
            lines.setTag(m_idDevolucion);
            lines.showForm();
        });
        return;
    }
    // For a new request that was not created, control goes back to the list, if it is open.
    if (auto *list = ui::FormRegistry::find<frmMov_DevolucionesEnc>()) {
        list->setEnabled(true);
        ui::activate(list);
    }
}

} // namespace qinv
