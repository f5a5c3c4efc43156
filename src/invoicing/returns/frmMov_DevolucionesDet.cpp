/*
 * The line window of one return request. The return id is held in the window's tag.
 * getDevolucionDet fills the grid from the server. The toolbar keys and the "." key go through
 * press or gridKey to stored procedures that delete a line, add the whole invoice, approve, deny
 * or finalize the return. The Opcion label sets the mode: "AUI" and "AUC" are approval modes,
 * which hide the line buttons and send "A" to inventory or finance approval. Finance approval
 * certifies the credit note with the first active scheme that accepts it, then FinishDevolucion
 * closes the return and prints. m_notaImpresa records a printed note and decides how the list
 * window is refreshed on unload.
 */
#include "invoicing/returns/frmMov_DevolucionesDet.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "invoicing/WriteRefusal.h"
#include "invoicing/dte/DteProcess.h"
#include "invoicing/fel/FelCertification.h"
#include "invoicing/print/CreditNotes.h"
#include "invoicing/returns/frmMov_DevolucionesEnc.h"
#include "invoicing/returns/frmMov_DevolucionesNew.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/General.h"
#include "shell/Session.h"
#include "shell/SystemData.h"

namespace qinv {

namespace {

// A null amount gets the empty fallback rather than a formatted zero.
const QString kAmountDevolucionesDet = QStringLiteral("#,###.##");
// Parameters count as on only when they equal this exactly.
const QString kYes = QStringLiteral("S");
// The buttons that change lines; approval hides them.
constexpr const char *kLineKeys[] = {"N", "E", "C", "D"};

// Amount columns are formatted and right-aligned; the others show the field's text.
struct Column {
    const char *header;
    const char *field;
    bool amount;
};
// Grid column c shows kColumns[c - 1]; column 0 is the fixed marker column. Column 1, IdTabla, is
// hidden but is what DeleteLinea reads.
const Column kColumns[] = {
    {"IdTabla", "IdTabla", false},  {"SKU", "IdPresentacion", false}, {"Producto", "Producto", false},
    {"Cantidad", "Cantidad", true}, {"Precio", "Precio", true},       {"Impuesto", "Impuesto", true},
    {"Total", "Total", true},
};

// A whole number of a key, 0 for anything else: only such a number goes into
// a statement.
int wholeNumber(const QString &text)
{
    // For example, " 42 " gives 42, while "4.2" or "" gives 0. Callers treat 0 as no key.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The server's Error of a change or a check of the return. Each answers its
// row: without it nothing says the step was done, so it is a failure.
QString errorOf(const db::Recordset &answer)
{
    return AnswerError(answer);
}

bool isSet(const char *parameter)
{
    // Any other value, an empty one included, counts as off.
    return GetParameter(QLatin1String(parameter)) == kYes;
}

frmMov_DevolucionesEnc *returnList()
{
    // Null when the list window is not open; every caller checks.
    return ui::FormRegistry::find<frmMov_DevolucionesEnc>();
}

} // namespace

frmMov_DevolucionesDet::frmMov_DevolucionesDet()
{
    setObjectName(QStringLiteral("frmMov_DevolucionesDet"));
    setCaption(QStringLiteral("Articulos en Devolución"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    QToolBar *toolbar = ui::AddToolbar(layout);
    // Each key gets its own closure, so one handler serves every button through press.
    const auto by = [this](const char *key) { return [this, key] { press(QLatin1String(key)); }; };
    ui::AddToolButtons(
        toolbar, this,
        {
            {"N", QStringLiteral("Nuevo"), QStringLiteral("Nueva Linea"), QStyle::SP_FileIcon, by("N")},
            {"E", QStringLiteral("Eliminar"), QStringLiteral("Eliminar Linea"), QStyle::SP_TrashIcon, by("E")},
            {"C", QStringLiteral("Completa"), QStringLiteral("Adicionar Factura Completa"),
             QStyle::SP_FileDialogListView, by("C")},
            {"D", QStringLiteral("Detalle"), QStringLiteral("Detalle de Devolucion"), QStyle::SP_FileDialogDetailedView,
             by("D")},
            {"A", QStringLiteral("Autorizar"), QString(), QStyle::SP_DialogApplyButton, by("A")},
            {"R", QStringLiteral("Rechazar"), QString(), QStyle::SP_DialogCancelButton, by("R")},
            {"S", QStringLiteral("Salir"), QStringLiteral("Menu Principal"), QStyle::SP_ArrowBack, nullptr},
        });
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    layout->addLayout(body, 1);
    m_opcion = ui::addNamed<QLabel>(body, "Opcion");
    QFont bold = m_opcion->font();
    bold.setBold(true);
    m_opcion->setFont(bold);
    m_vsData = ui::addNamed<ui::Grid>(body, "vsData");
    // One more column than kColumns, for the fixed marker column.
    m_vsData->setCols(int(std::size(kColumns)) + 1);
    m_vsData->setFixedCols(1);
    m_vsData->setColWidthTwips(0, 240);
    for (int c = 1; c <= int(std::size(kColumns)); ++c) {
        m_vsData->setText(0, c, QLatin1String(kColumns[c - 1].header));
        if (kColumns[c - 1].amount)
            m_vsData->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_vsData->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    m_vsData->setColHidden(1, true);
    connect(m_vsData, &ui::Grid::keyDown, this, &frmMov_DevolucionesDet::gridKey);
    resize(ui::twips(10000), ui::twips(5600));
}

bool frmMov_DevolucionesDet::approving() const
{
    // Only these exact captions count; any other text is line-editing mode.
    return m_opcion->text() == QLatin1String("AUI") || m_opcion->text() == QLatin1String("AUC");
}

int frmMov_DevolucionesDet::returnId() const
{
    // A tag that is not a whole number gives 0, and 0 is what the statements then receive.
    return wholeNumber(tag());
}

void frmMov_DevolucionesDet::onActivate()
{
    // A failed read is reported and leaves the grid empty. The line buttons are still hidden in
    // approval modes.
    Guarded([this] { getDevolucionDet(); });
    if (approving())
        for (const char *key : kLineKeys)
            findChild<QAction *>(QLatin1String(key))->setVisible(false);
}

void frmMov_DevolucionesDet::getDevolucionDet()
{
    // Cleared first, so a read that throws leaves an empty grid rather than stale lines.
    m_vsData->clearRows();
    db::Recordset rs =
        RunSql(QStringLiteral("Exec vekGetDevoluciones @Opcion='05', @IdDevolucion=") + db::sqlNum(returnId()));
    // Rows are gathered first and added only after the whole answer was read, so a failure partway
    // adds none.
    std::vector<QStringList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList row{QString()};
        for (const Column &column : kColumns) {
            const db::Field field = rs[QLatin1String(column.field)];
            row << (column.amount ? FormatOr(field.value(), kAmountDevolucionesDet, {}) : field.textOr(QString()));
        }
        rows.push_back(row);
    }
    for (const QStringList &row : rows)
        m_vsData->addRow(row);
    m_vsData->autoSizeCols(1);
}

// "A" outside the two approval modes does nothing, as do "N" and any unknown key.
void frmMov_DevolucionesDet::press(const QString &key)
{
    if (key == QLatin1String("E"))
        DeleteLinea();
    else if (key == QLatin1String("C"))
        AddFacturaCompleta();
    else if (key == QLatin1String("D"))
        EditDevolucion();
    else if (key == QLatin1String("A") && m_opcion->text() == QLatin1String("AUI"))
        AuthorizeInventario();
    else if (key == QLatin1String("A") && m_opcion->text() == QLatin1String("AUC"))
        AuthorizeFinanzas();
    else if (key == QLatin1String("R"))
        DenyDevolucion();
    // "Nuevo": no window adds a single line to a return; the whole invoice
    // is added with "Completa" and lines removed from it.
}

void frmMov_DevolucionesDet::gridKey(QKeyEvent *event)
{
    // "." deletes the line at once while the request is edited; the Delete
    // key is not bound.
    if (event->text() == QLatin1String(".")) {
        // Accepted whether or not a line is deleted, so the "." never reaches the grid as typing.
        event->accept();
        // Held down it deletes one line: the repeats would delete whatever
        // line is current by then, without a word.
        if (!approving() && !event->isAutoRepeat())
            DeleteLinea();
    }
}

void frmMov_DevolucionesDet::DeleteLinea()
{
    // Row 0 is the heading row; with no current data row there is nothing to delete.
    if (m_vsData->row() < 1 || m_vsData->dataRows() < 1)
        return;
    const int idTabla = wholeNumber(m_vsData->text(m_vsData->row(), 1));
    // A line whose hidden IdTabla is not a whole number is left alone.
    if (idTabla == 0)
        return;
    Guarded([&] {
        const QString error =
            errorOf(RunSql(QStringLiteral("Exec vekSetDevoluciones @Opcion='06', @IdTabla=") + db::sqlNum(idTabla)));
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        // The grid is re-read only when the server confirms the deletion.
        getDevolucionDet();
    });
}

void frmMov_DevolucionesDet::AddFacturaCompleta()
{
    Guarded([this] {
        const QString error = errorOf(
            RunSql(QStringLiteral("Exec vekSetDevoluciones @Opcion='07', @IdDevolucion=") + db::sqlNum(returnId())));
        if (!error.isEmpty())
            ShowError(error);
        // The server may have added part of the invoice before it refused.
        getDevolucionDet();
    });
}

void frmMov_DevolucionesDet::EditDevolucion()
{
    Guarded([this] {
        // Opens the request editor in mode "M" on the same return and disables this window; this
        // method does not enable it again.
        auto &request = ui::form<frmMov_DevolucionesNew>();
        request.Parametro1()->setText(QStringLiteral("M"));
        request.setTag(tag());
        setEnabled(false);
        request.showForm();
    });
}

void frmMov_DevolucionesDet::AuthorizeInventario()
{
    Guarded([this] {
        const QString error =
            errorOf(RunSql(QStringLiteral("Exec vekSetDevoluciones @Opcion='11', @IdDevolucion=") +
                           db::sqlNum(returnId()) + QStringLiteral(", @IdUsuario=") + db::sqlText(gLogin.gIdUsuario)));
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        ShowInfo(QStringLiteral("Devolucion aprobada, informar a Finanzas para la siguiente autorizacion"));
        // The list is refreshed only if it is open; this window closes either way.
        if (auto *list = returnList())
            list->getDevolucionesEnc();
        unload();
    });
}

void frmMov_DevolucionesDet::DenyDevolucion()
{
    // Answering no leaves the request untouched.
    if (!ui::AskYesNo(QStringLiteral("Desea Rechazar la Solicitud?, este proceso no tiene reversion!"),
                      QStringLiteral("Denegar?")))
        return;
    Guarded([this] {
        // Opcion2 passes the current mode, so the server knows which stage is denying.
        const db::Recordset answer =
            RunSql(QStringLiteral("Exec vekSetDevoluciones @Opcion='13', @IdUsuario=") +
                   db::sqlText(gLogin.gIdUsuario) + QStringLiteral(", @Opcion2=") + db::sqlText(m_opcion->text()) +
                   QStringLiteral(", @IdDevolucion=") + db::sqlNum(returnId()));
        if (const auto refusal = WriteRefusal(answer)) {
            ShowError(*refusal);
            return;
        }
        if (auto *list = returnList())
            list->getDevolucionesEnc();
        unload();
    });
}

void frmMov_DevolucionesDet::AuthorizeFinanzas()
{
    Guarded([this] {
        const int id = returnId();
        const QString number = db::sqlNum(id);
        const QString error =
            errorOf(RunSql(QStringLiteral("Exec vekGetDevoluciones @Opcion='10', @IdDevolucion=") + number));
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        // One finalization per press: the first scheme that accepts the note
        // finalizes the return, and its printout prints every active scheme.
        if (isSet("FESV")) {
            // Option 14 gives the invoice series of the return; a missing row or an empty series
            // stops with a setup message.
            const db::Recordset series =
                RunSql(QStringLiteral("Exec vekGetDevoluciones @Opcion='14', @IdDevolucion=") + number);
            const QString serie = series.eof() ? QString() : series[QStringLiteral("Serie")].textOr(QString());
            if (serie.isEmpty()) {
                ShowError(QStringLiteral("No esta bien parametrizada la serie de facturas para operar devoluciones"));
                return;
            }
            // When this scheme does not accept the note, control falls through to FEL.
            if (ProcessDte(serie, id, QStringLiteral("05"))) {
                FinishDevolucion();
                return;
            }
        }
        if (isSet("FEL") && CertifyFelDocument(QStringLiteral("NCDA"), QString(), id, false)) {
            FinishDevolucion();
            return;
        }
        // This scheme finalizes with no certification. With no scheme set, nothing happens after
        // the check.
        if (isSet("AutoImpresorHN"))
            FinishDevolucion();
    });
}

void frmMov_DevolucionesDet::FinishDevolucion()
{
    // Throws are not caught here; this runs inside AuthorizeFinanzas' guard.
    qint32 id = returnId();
    const QString error =
        errorOf(RunSql(QStringLiteral("Exec vekSetDevoluciones @Opcion='12', @IdDevolucion=") + db::sqlNum(id) +
                       QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario)));
    if (!error.isEmpty()) {
        ShowError(error);
        return;
    }
    // Each active scheme prints, not only the one that certified the note.
    if (isSet("FEL"))
        PrintNotaCreditoFel();
    if (isSet("AutoImpresorHN")) {
        qint32 kind = 1;
        PrintAutoImpresorDocument(kind, id);
    }
    // For example, with FESV on, the note is printed and the window closes. With only
    // AutoImpresorHN on, m_notaImpresa stays false, so the window stays open.
    if (isSet("FESV")) {
        SVDteNCR(id);
        m_notaImpresa = true;
    }
    // Closed once, after the last printout; the previews stay open.
    if (m_notaImpresa)
        unload();
}

void frmMov_DevolucionesDet::PrintNotaCreditoFel()
{
    PreviewNotaCreditoFel(returnId());
    m_notaImpresa = true;
}

void frmMov_DevolucionesDet::onUnload()
{
    // With the list closed there is nothing to re-enable or refresh.
    frmMov_DevolucionesEnc *list = returnList();
    if (!list)
        return;
    list->setEnabled(true);
    // Given the focus, the list reads itself again as it becomes active;
    // after a credit note the focus stays with its preview.
    if (m_notaImpresa)
        Guarded([list] { list->getDevolucionesEnc(); });
    else
        ui::activate(list);
}

} // namespace qinv
