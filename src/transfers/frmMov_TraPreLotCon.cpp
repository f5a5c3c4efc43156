/*
 * Shows the list of presentation and lot change requests and moves them through their states, in
 * the role given by the form's Tag. Each activation shows that role's buttons and reads the list
 * again. Every toolbar action works on the number in the current row and sends one statement, then
 * reloads the list in its own Guarded call, so the list is read again even when the write fails. A
 * new request is entered in frmMov_TraPreLotNew, which on closing either enables the list again
 * or, once saved, reloads it and opens the new request's document window. frmMov_TraPreLotNotas
 * reads a request's observations from the number in its Tag.
 */
#include "transfers/frmMov_TraPreLotCon.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "transfers/TraPreLotSql.h"
#include "transfers/TrasladoBodegas.h"
#include "transfers/frmMov_TraPreLotData.h"

namespace qinv {

namespace {

// The buttons only the requester sees, and those only the authorizer sees.
constexpr const char *kRequesterKeys[] = {"N", "M", "E", "P"};
constexpr const char *kAuthorizerKeys[] = {"A", "R"};
// Upper bound, in characters, of a new request's observations; the textChanged handler of
// frmMov_TraPreLotNew cuts longer text back to this length.
constexpr int kMaxObservaciones = 10000;

// Column 0 is the grid's row header, so these fields land in columns 1 to 6, the order the Column
// enum from ColNumero to ColObservaciones expects.
const std::vector<GridColumn> &listColumns()
{
    static const std::vector<GridColumn> columns = {
        {QStringLiteral("Numero"), QStringLiteral("IdTraPreLot")},
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), false, QStringLiteral("DD-MM-yyyy")},
        {QStringLiteral("Usuario"), QStringLiteral("IdUsuarioCrea")},
        {QStringLiteral("Bodega"), QStringLiteral("Bodega")},
        {QStringLiteral("Estado"), QStringLiteral("Estado")},
        {QStringLiteral("Observaciones"), QStringLiteral("Observaciones")},
    };
    return columns;
}

// The registered list form, or null when there is none; frmMov_TraPreLotNew checks for null as it
// closes.
frmMov_TraPreLotCon *list()
{
    return ui::FormRegistry::find<frmMov_TraPreLotCon>();
}

// The document window of a request, over the list, which it enables again as it closes.
void showDocument(frmMov_TraPreLotCon *caller, const QString &number)
{
    auto &document = ui::form<frmMov_TraPreLotData>();
    document.setTag(number);
    document.showFrom(caller, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

} // namespace

frmMov_TraPreLotCon::frmMov_TraPreLotCon()
{
    setObjectName(QStringLiteral("frmMov_TraPreLotCon"));
    setCaption(QStringLiteral("Traslado de Presentacion y/o Lote"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = ui::AddToolbar(layout);
    // Each entry gives the action's key, which updateControls later looks up as the action's
    // object name, then its caption, tooltip, icon and handler; "S" has no handler here.
    ui::AddToolButtons(
        m_toolbar, this,
        {
            {"N", "Nuevo", "Agregar Solicitud", QStyle::SP_FileIcon, [this] { nuevo(); }},
            {"M", "Modificar", "Modificar Solicitud", QStyle::SP_FileDialogDetailedView, [this] { OpenTraPreLot(); }},
            {"E", "Eliminar", "Eliminar Solicitud", QStyle::SP_TrashIcon, [this] { DeleteTraPreLot(); }},
            {"P", "Solicitar", "Solicitar autorizacion", QStyle::SP_ArrowForward, [this] { RequestTraPreLot(); }},
            {"A", "Auotrizar", QString(), QStyle::SP_DialogApplyButton, [this] { AuthorizeTraPreLot(); }},
            {"R", "Rechazar", QString(), QStyle::SP_DialogCancelButton, [this] { RejectTraPreLot(); }},
            {"S", "Salir", "Menu Principal", QStyle::SP_DialogCloseButton, nullptr},
        });
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    layout->addLayout(body, 1);
    m_vsData = ui::addNamed<ui::Grid>(body, "vsData");
    SetupGrid(m_vsData, listColumns());
    // 195 twips keeps the row-header column narrow; the data columns are sized later by
    // autoSizeCols from column 1.
    m_vsData->setColWidthTwips(0, 195);
    connect(m_vsData, &ui::Grid::cellDoubleClicked, this, [this](int row, int) {
        // Row 0 is the header row, so a double click there opens nothing.
        if (row >= 1)
            OpenTraPreLot();
    });
    resize(ui::twips(12000), ui::twips(6600));
}

bool frmMov_TraPreLotCon::isRequester() const
{
    return tag() == QLatin1String("I");
}

void frmMov_TraPreLotCon::onActivate()
{
    // The buttons are set before the read, so a failing query still leaves the role's buttons
    // right.
    updateControls();
    Guarded([this] { GetDataTPL(); });
}

void frmMov_TraPreLotCon::updateControls()
{
    const bool requester = isRequester();
    for (const char *key : kRequesterKeys)
        m_toolbar->findChild<QAction *>(QLatin1String(key))->setVisible(requester);
    for (const char *key : kAuthorizerKeys)
        m_toolbar->findChild<QAction *>(QLatin1String(key))->setVisible(!requester);
}

void frmMov_TraPreLotCon::GetDataTPL()
{
    m_vsData->clearRows();
    // The requester reads only the logged-in user's requests, any other role reads all of them;
    // gDb.gSqlText keeps the statement last sent.
    gDb.gSqlText = isRequester() ? traprelot::listOfUserSql(gLogin.gIdUsuario) : traprelot::listOfAllSql();
    FillGrid(m_vsData, listColumns(), RunSql(gDb.gSqlText));
    m_vsData->autoSizeCols(1);
}

bool frmMov_TraPreLotCon::current(qint64 &number) const
{
    if (!HasCurrentDataRow(m_vsData))
        return false;
    // keyOf turns the text of the Numero cell into the request key.
    number = traprelot::keyOf(m_vsData->currentText(ColNumero));
    return true;
}

void frmMov_TraPreLotCon::nuevo()
{
    // The list is disabled while the header window is open, and showFrom does not enable it again:
    // frmMov_TraPreLotNew::onUnload does that itself, or opens the document window instead.
    ui::form<frmMov_TraPreLotNew>().showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::Nothing);
}

void frmMov_TraPreLotCon::OpenTraPreLot()
{
    qint64 number = 0;
    if (!current(number))
        return;
    // open stays false if the check throws inside Guarded, so no window opens then.
    bool open = false;
    Guarded([&] {
        gDb.gSqlText = traprelot::openCheckSql(number);
        const QString error = traprelot::errorOf(RunSql(gDb.gSqlText));
        if (!error.isEmpty())
            ShowError(error);
        // The requester may not change a request the server holds; the
        // authorizer opens it to look at its lines.
        open = error.isEmpty() || !isRequester();
    });
    if (open)
        showDocument(this, QString::number(number));
}

void frmMov_TraPreLotCon::RequestTraPreLot()
{
    qint64 number = 0;
    if (!current(number))
        return;
    // The reload runs in its own Guarded call, so the list is read again even when the write
    // throws.
    Guarded([&] { traprelot::runWrite(traprelot::requestSql(number)); });
    Guarded([this] { GetDataTPL(); });
}

void frmMov_TraPreLotCon::DeleteTraPreLot()
{
    qint64 number = 0;
    if (!current(number))
        return;
    if (ui::MsgBox(QStringLiteral("Desea eliminar el registro seleccionado?"), ui::Buttons::YesNo,
                   QStringLiteral("Eliminar?"), ui::Icon::Question) != ui::Answer::Yes)
        return;
    // The delete sends the logged-in user along with the request number.
    Guarded([&] { traprelot::runWrite(traprelot::deleteRequestSql(gLogin.gIdUsuario, number)); });
    Guarded([this] { GetDataTPL(); });
}

void frmMov_TraPreLotCon::AuthorizeTraPreLot()
{
    qint64 number = 0;
    if (!current(number))
        return;
    Guarded([&] {
        // The confirmation appears only when runWrite reports success; the list is reloaded either
        // way.
        if (traprelot::runWrite(traprelot::authorizeSql(gLogin.gIdUsuario, number)))
            ui::MsgBox(QStringLiteral("Movimiento autorizado exitosamente, el documento de confirmación sera enviado "
                                      "por correo electronico."),
                       ui::Buttons::Ok, QStringLiteral("Autorizado"), ui::Icon::Information);
    });
    Guarded([this] { GetDataTPL(); });
}

void frmMov_TraPreLotCon::RejectTraPreLot()
{
    qint64 number = 0;
    if (!current(number))
        return;
    Guarded([&] { traprelot::runWrite(traprelot::rejectSql(gLogin.gIdUsuario, number)); });
    Guarded([this] { GetDataTPL(); });
}

// ---- the header of a new request ----

frmMov_TraPreLotNew::frmMov_TraPreLotNew()
{
    setObjectName(QStringLiteral("frmMov_TraPreLotNew"));
    setCaption(QStringLiteral("Nuevo Traslado de Presentacion y/o Lote"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Numero:")), 0, 0);
    m_idTraPreLot = ui::named<QLabel>("IdTraPreLot");
    grid->addWidget(m_idTraPreLot, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Fecha:")), 1, 0);
    m_fecha = ui::named<QLabel>("Fecha");
    grid->addWidget(m_fecha, 1, 1, 1, 2);
    auto *bodegas = new traslados::BodegaBoxes(*this, [](QLineEdit *) { return true; });
    std::tie(m_idBodega, m_bodega) = bodegas->addRow(grid, 2, "Bodega:", "IdBodega", "Bodega");
    // Warehouse keys are five characters long, so the key box takes no more than that.
    m_idBodega->setMaxLength(5);
    grid->addWidget(new QLabel(QStringLiteral("Observaciones:")), 3, 0, Qt::AlignTop);
    m_observaciones = ui::named<QPlainTextEdit>("Observaciones");
    grid->addWidget(m_observaciones, 3, 1, 1, 2);
    layout->addLayout(grid);
    connect(m_observaciones, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_observaciones->toPlainText();
        // Setting the shortened text fires textChanged again, but the size then equals the limit,
        // so the handler does nothing more; the cursor is moved to the end because setPlainText
        // does not leave it there.
        if (text.size() > kMaxObservaciones) {
            m_observaciones->setPlainText(text.left(kMaxObservaciones));
            m_observaciones->moveCursor(QTextCursor::End);
        }
    });
    QHBoxLayout *buttons = ui::addButtonBar(layout, "botones");
    auto *btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    auto *salir = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    connect(btActualizar, &QPushButton::clicked, this, [this] { grabar(); });
    connect(salir, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(8400), ui::twips(4200));
}

void frmMov_TraPreLotNew::onLoad()
{
    // The server gives the number when the request is saved; until then the label only says that
    // it is automatic.
    m_idTraPreLot->setText(QStringLiteral("[Automatico]"));
    // The date shown is the server's, not the workstation's.
    Guarded([this] { m_fecha->setText(format::VbFormat(GetServerDateTime(), QStringLiteral("dd-MMM-yyyy"))); });
}

void frmMov_TraPreLotNew::grabar()
{
    if (m_idBodega->text().isEmpty()) {
        ShowError(QStringLiteral("Debe seleccionar una bodega para continuar"));
        return;
    }
    // Observations need at least 10 characters; 9 are refused with the message asking for
    // observations.
    if (m_observaciones->toPlainText().size() < 10) {
        ShowError(QStringLiteral("Debe ingresar observaciones"));
        return;
    }
    bool saved = false;
    Guarded([&] {
        gDb.gSqlText = traprelot::createSql(m_idBodega->text(), m_observaciones->toPlainText(), gLogin.gIdUsuario);
        const db::Recordset answer = RunSql(gDb.gSqlText);
        const QString error = traprelot::errorOf(answer);
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        // The new number is kept in the label, where onUnload reads it to open the document
        // window.
        m_idTraPreLot->setText(answer[QStringLiteral("IdTraPreLot")].toText());
        saved = true;
    });
    if (!saved)
        return;
    // m_saved tells onUnload to open the document window instead of only enabling the list again.
    m_saved = true;
    unload();
}

void frmMov_TraPreLotNew::onUnload()
{
    frmMov_TraPreLotCon *caller = list();
    // With no list form there is nothing to return to.
    if (!caller)
        return;
    if (!m_saved) {
        // Without a save, the list that nuevo disabled is enabled and activated again here.
        caller->setEnabled(true);
        ui::activate(caller);
        return;
    }
    // The list shows the new request before its document window opens; it
    // stays disabled until that window closes.
    Guarded([caller] { caller->GetDataTPL(); });
    showDocument(caller, m_idTraPreLot->text());
}

// ---- the notes of a request ----

frmMov_TraPreLotNotas::frmMov_TraPreLotNotas()
{
    setObjectName(QStringLiteral("frmMov_TraPreLotNotas"));
    setCaption(QStringLiteral("Notas"));
    auto *layout = new QVBoxLayout(this);
    m_notas = ui::addNamed<QPlainTextEdit>(layout, "Notas");
    m_notas->setReadOnly(true);
    resize(ui::twips(6000), ui::twips(3600));
}

void frmMov_TraPreLotNotas::onActivate()
{
    Guarded([this] {
        // The Tag holds the request number set by the document window.
        gDb.gSqlText = traprelot::notesSql(traprelot::keyOf(tag()));
        const db::Recordset answer = RunSql(gDb.gSqlText);
        // With no row the notes stay empty.
        m_notas->setPlainText(answer.eof() ? QString() : answer[QStringLiteral("Observaciones")].textOr(QString()));
    });
}

} // namespace qinv
