/*
 * Lists movement documents and gives access to them. The constructor builds the filter row (type
 * combo, read-only warehouse code, date range, state), the grid and the button bar, and connects
 * them. onLoad resets the filters to the current month and state P. onActivate lists again each
 * time and fills the type combo only once, using kConsultLogin when ConMov reads "C".
 * OpenMovimiento, PreviewDocumento and postSelected take the document's type, warehouse and number
 * from the selected grid row, not from the filters. Opening and posting first ask the server
 * through MayOpenRefusal.
 */
#include "movements/frmMov_Con.h"

#include <utility>
#include <vector>

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "lookups/zConsultas.h"
#include "movements/DateBox.h"
#include "movements/MovCommon.h"
#include "movements/MovPosting.h"
#include "movements/MovReports.h"
#include "movements/frmMov_Data.h"
#include "movements/frmMov_New.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Columns 1 to 3 address a document: type, warehouse, number; column 6 is its state.
constexpr int kColTipo = 1;
constexpr int kColBodega = 2;
constexpr int kColNumero = 3;
// Column 0 is the grid's narrow fixed column, so listColumns() fills from column 1 and Estado, its
// sixth entry, lands at 6.
constexpr int kColEstado = 6;

// Built once. IdMovimiento and IdBodega are hidden, but the open, print and post paths still read
// them from the row.
const std::vector<GridColumn> &listColumns()
{
    static const std::vector<GridColumn> columns = {
        {.heading = QStringLiteral("IdMovimiento"), .field = QStringLiteral("IdMovimiento"), .hidden = true},
        {.heading = QStringLiteral("IdBodega"), .field = QStringLiteral("IdBodega"), .hidden = true},
        {.heading = QStringLiteral("Numero"), .field = QStringLiteral("Numero")},
        {.heading = QStringLiteral("Fecha"),
         .field = QStringLiteral("Fecha_documento"),
         .textFormat = QStringLiteral("dd-MMM-yyyy"),
         .alignment = Qt::AlignCenter},
        {.heading = QStringLiteral("Bodega"), .field = QStringLiteral("Bodega")},
        {.heading = QStringLiteral("Estado"), .field = QStringLiteral("Estado")},
        {.heading = QStringLiteral("Usuario"), .field = QStringLiteral("Usuario")},
        {.heading = QStringLiteral("Notas"), .field = QStringLiteral("Notas")},
    };
    return columns;
}

// Each date box has its own message. It is used both when the box is left without a valid date and
// when listStatement reads the box.
const QString kFechaDelInvalid = QStringLiteral("Debe ingresar una fecha valida");
const QString kFechaAlInvalid = QStringLiteral("Debe ingresar una fecha Valida");

// Passes when the box holds a date. Otherwise it shows the message and returns false, and
// CheckOnLeave acts on that answer.
bool requireDate(const DateBox *box, const QString &message)
{
    if (box->date())
        return true;
    ShowError(message);
    return false;
}

// Run after each fill, because new contents change the widths: column 0 stays narrow and the rest
// are fitted from column 1 on.
void sizeColumns(ui::Grid *grid)
{
    grid->setColWidthTwips(0, 195);
    grid->autoSizeCols(1);
}

} // namespace

// The login is always the session user's, even when the list itself is in consult mode.
QString MayOpenStatement(const QString &idMovimiento, const QString &idBodega, const QString &numero)
{
    return QStringLiteral("Exec vekGetMovInv @IDMOVIMIENTO=") + db::sqlText(idMovimiento) +
           QStringLiteral(", @IDUSUARIO=") + db::sqlText(gLogin.gIdUsuario) +
           QStringLiteral(", @OPCION = 'N', @NUMERO=") + consultas::bareInteger(numero) +
           QStringLiteral(",@IDBODEGA=") + db::sqlText(idBodega);
}

std::optional<QString> MayOpenRefusal(const QString &idMovimiento, const QString &idBodega, const QString &numero)
{
    const db::Recordset answer = RunSql(MayOpenStatement(idMovimiento, idBodega, numero));
    // Only an ERROR of exactly 1 counts as a refusal; a missing or other value lets the document
    // open. The refusal text is ERRDESC, or "" when absent.
    if (answer[QStringLiteral("ERROR")].intOr(0) != 1)
        return std::nullopt;
    return answer[QStringLiteral("ERRDESC")].textOr(QString());
}

frmMov_Con::frmMov_Con()
{
    setObjectName(QStringLiteral("frmMov_Con"));
    setCaption(QStringLiteral("Ingreso de Movimientos"));

    auto *layout = new QVBoxLayout(this);
    auto *filters = new QGridLayout;
    filters->setHorizontalSpacing(8);
    filters->addWidget(new QLabel(QStringLiteral("Movimiento:")), 0, 0);
    m_IDMovimiento = ui::named<ui::KeyCombo>("IDMovimiento");
    filters->addWidget(m_IDMovimiento, 0, 1, 1, 7);
    filters->addWidget(new QLabel(QStringLiteral("Bodega:")), 1, 0);
    m_IdBodega = ui::named<QLineEdit>("IdBodega");
    // Read-only: the warehouse code is set only through the lookup.
    m_IdBodega->setReadOnly(true);
    m_IdBodega->setMaxLength(5);
    m_IdBodega->setToolTip(QStringLiteral("Doble click para consultar"));
    m_IdBodega->setFixedWidth(ui::twips(1000));
    filters->addWidget(m_IdBodega, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("Del:")), 1, 2);
    m_FechaDel = ui::named<DateBox>("FechaDel");
    m_FechaDel->setFixedWidth(ui::twips(1500));
    filters->addWidget(m_FechaDel, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("Al:")), 1, 4);
    m_FechaAl = ui::named<DateBox>("FechaAl");
    m_FechaAl->setFixedWidth(ui::twips(1500));
    filters->addWidget(m_FechaAl, 1, 5);
    filters->addWidget(new QLabel(QStringLiteral("Estado:")), 1, 6);
    m_Estado = ui::named<QComboBox>("Estado");
    m_Estado->setFixedWidth(ui::twips(2200));
    filters->addWidget(m_Estado, 1, 7);
    m_cConsultar = ui::named<QPushButton>("cConsultar", QStringLiteral("Aplicar Filtro"));
    filters->addWidget(m_cConsultar, 1, 8);
    filters->setColumnStretch(9, 1);
    layout->addLayout(filters);

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    SetupGrid(m_vsData, listColumns());
    // Equal 1080-twip widths until the first fill, when sizeColumns fits them to their contents.
    for (int c = 1; c < m_vsData->cols(); ++c)
        m_vsData->setColWidthTwips(c, 1080);
    m_vsData->setColWidthTwips(0, 195);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vsData->setSelectionMode(QAbstractItemView::SingleSelection);

    m_ConMov = ui::addNamed<QLabel>(layout, "ConMov");
    // Hidden: it only carries the mode written by the main window.
    m_ConMov->hide();

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    m_cNuevo = ui::addNamed<QPushButton>(buttons, "cNuevo", QStringLiteral("Nuevo"));
    m_cNuevo->setToolTip(QStringLiteral("Nuevo Ingreso"));
    m_cModificar = ui::addNamed<QPushButton>(buttons, "cModificar", QStringLiteral("Modificar"));
    m_cActualizar = ui::addNamed<QPushButton>(buttons, "cActualizar", QStringLiteral("Actualizar"));
    m_cImprimir = ui::addNamed<QPushButton>(buttons, "cImprimir", QStringLiteral("Imprimir"));
    m_cSalida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));
    for (QPushButton *b : {m_cConsultar, m_cNuevo, m_cModificar, m_cActualizar, m_cImprimir, m_cSalida})
        b->setAutoDefault(false);
    resize(ui::twips(11400), ui::twips(7200));

    onPickRequest(m_IdBodega, PickKeys::DoubleClickOrF1, [this] { openWarehouseLookup(); });
    // Each date box refuses to be left without a valid date. Leaving by Salida skips the check, so
    // the window can still close.
    for (const auto &[box, message] : {std::pair{m_FechaDel, kFechaDelInvalid}, std::pair{m_FechaAl, kFechaAlInvalid}})
        CheckOnLeave(box, [box, message] { return requireDate(box, message); }, {m_cSalida});

    connect(m_cConsultar, &QPushButton::clicked, this, [this] { Guarded([this] { LoadMovimientos(); }); });
    connect(m_cNuevo, &QPushButton::clicked, this, &frmMov_Con::newDocument);
    connect(m_cModificar, &QPushButton::clicked, this, &frmMov_Con::OpenMovimiento);
    connect(m_cActualizar, &QPushButton::clicked, this, &frmMov_Con::postSelected);
    connect(m_cImprimir, &QPushButton::clicked, this, &frmMov_Con::PreviewDocumento);
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);
    connect(m_vsData, &ui::Grid::cellDoubleClicked, this, &frmMov_Con::OpenMovimiento);
    // Enter in the grid opens the selected document as a double-click does; accepting the event
    // keeps the key from going further.
    connect(m_vsData, &ui::Grid::keyDown, this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            OpenMovimiento();
        }
    });
}

// Resets the filters to state P, the first of this month to today and no warehouse, and empties
// the grid. m_initialised is cleared so the next activation fills the type combo again.
void frmMov_Con::onLoad()
{
    m_Estado->clear();
    m_Estado->addItems({QStringLiteral("P - PENDIENTE"), QStringLiteral("O - OPERADO"), QStringLiteral("A - ANULADO")});
    m_Estado->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    // On the 17th of a month, for example, Del gets the 1st of that month and Al gets the 17th.
    m_FechaDel->setDate(QDate(today.year(), today.month(), 1));
    m_FechaAl->setDate(today);
    m_IdBodega->clear();
    m_vsData->clearRows();
    sizeColumns(m_vsData);
    m_initialised = false;
}

bool frmMov_Con::consultOnly() const
{
    return m_ConMov->text() == QLatin1String("C");
}

QString frmMov_Con::typeId() const
{
    return m_IDMovimiento->key();
}

QString frmMov_Con::typeDescription() const
{
    // With no type chosen the index is -1, and "" is returned.
    return m_IDMovimiento->currentIndex() >= 0 ? m_IDMovimiento->currentText() : QString();
}

QString frmMov_Con::typeDescription(const QString &typeId) const
{
    // Looks the type up by its id, so a row's own type can be described even when the combo shows
    // another.
    const int row = m_IDMovimiento->findKey(typeId);
    return row >= 0 ? m_IDMovimiento->itemText(row) : QString();
}

// The listing runs on every activation, including the return from a document window, so states
// changed there show up. The type list and the hidden buttons are set only on the first
// activation.
void frmMov_Con::onActivate()
{
    Guarded([this] {
        LoadMovimientos();
        if (m_initialised)
            return;
        // In consult mode the types offered are those of kConsultLogin, not those of the user.
        const QString login = consultOnly() ? kConsultLogin : gLogin.gIdUsuario;
        FillDbCombo(m_IDMovimiento, QStringLiteral("Descripcion"), QStringLiteral("IdMovimiento"),
                    QStringLiteral("Exec vekGetMovInvTipos @Opcion='M', @IdUsuario=") + db::sqlText(login));
        if (consultOnly()) {
            m_cNuevo->hide();
            m_cActualizar->hide();
            m_cModificar->hide();
        }
        m_initialised = true;
    });
}

// Option 02 with the filters as they stand. The type id goes as a number and the dates as ISO text
// (isoDate gets the message for a bad date). The state goes as its first letter, so "O - OPERADO"
// sends "O".
QString frmMov_Con::listStatement() const
{
    return QStringLiteral("EXEC vekGetMovInv @OPCION = '02', @IdBodega=") + db::sqlText(m_IdBodega->text()) +
           QStringLiteral(",@IdMovimiento=") + db::sqlNum(ParseAmount(typeId())) + QStringLiteral(",@FECHADEL=") +
           db::sqlText(m_FechaDel->isoDate(kFechaDelInvalid)) + QStringLiteral(",@FECHAAL=") +
           db::sqlText(m_FechaAl->isoDate(kFechaAlInvalid)) + QStringLiteral(",@ESTADO=") +
           db::sqlText(m_Estado->currentText().left(1));
}

void frmMov_Con::LoadMovimientos()
{
    const db::Recordset answer = RunSql(listStatement());
    FillGrid(m_vsData, listColumns(), answer);
    sizeColumns(m_vsData);
    // After each fill the first document row is selected; row 0 is never a document.
    if (m_vsData->dataRows() > 0)
        SelectGridRow(m_vsData, 1);
}

bool frmMov_Con::hasSelection() const
{
    // A document is selected only when the current row is past row 0 and at least one row follows
    // row 0.
    return m_vsData->row() >= 1 && m_vsData->rows() >= 2;
}

void frmMov_Con::newDocument()
{
    // A type id that parses to 0 means no type is chosen, and a new document needs one.
    if (ParseAmount(typeId()) == 0) {
        ShowError(QStringLiteral("Debe seleccionar un tipo de movimiento"));
        return;
    }
    gHand.gNewRecord = true;
    frmMov_New::openFor(*this, typeId(), typeDescription());
}

void frmMov_Con::OpenMovimiento()
{
    if (!hasSelection())
        return;
    const int row = m_vsData->row();
    const QString tipo = m_vsData->text(row, kColTipo);
    const QString bodega = m_vsData->text(row, kColBodega);
    const QString numero = m_vsData->text(row, kColNumero);
    Guarded([&] {
        if (const std::optional<QString> refusal = MayOpenRefusal(tipo, bodega, numero)) {
            ShowRefusal(*refusal);
            return;
        }
        gHand.gNewRecord = true;
        auto &lines = ui::form<frmMov_Data>();
        // The row's own type: the combo may show another one, not applied yet,
        // and the description tells the item search whether stock goes out.
        lines.setDocument(tipo, typeDescription(tipo), bodega, numero);
        lines.setConsultOnly(consultOnly());
        // Disabled before the lines window is shown, so the list cannot be used while that
        // document is open.
        setEnabled(false);
        lines.showForm();
    });
}

void frmMov_Con::PreviewDocumento()
{
    if (!hasSelection())
        return;
    const int row = m_vsData->row();
    const MovementKey key{m_vsData->text(row, kColTipo), m_vsData->text(row, kColBodega),
                          m_vsData->text(row, kColNumero)};
    Guarded([&] { PreviewMovement(key, m_vsData->text(row, kColEstado), true); });
}

// Without a selection it only lists again. Otherwise the checks run in order: MovementPosting's
// permission and review, the server's refusal, items without cost, and the row's state still being
// P. Any check that fails stops the posting before post() runs.
void frmMov_Con::postSelected()
{
    if (!hasSelection()) {
        Guarded([this] { LoadMovimientos(); });
        return;
    }
    const int row = m_vsData->row();
    // The row names the document, whatever type the combo shows now.
    const MovementKey key{m_vsData->text(row, kColTipo), m_vsData->text(row, kColBodega),
                          m_vsData->text(row, kColNumero)};
    Guarded([&] {
        const MovementPosting posting(*this, MovementPosting::From::List, key);
        if (!posting.permitted() || posting.reviewOpened())
            return;
        if (const std::optional<QString> refusal = MayOpenRefusal(key.tipo, key.bodega, key.numero)) {
            ShowRefusal(*refusal);
            return;
        }
        if (posting.hasItemsWithoutCost())
            return;
        // The state read is the one the row was listed with. If it is not P, the document was
        // already posted or annulled, so the list is only refreshed.
        if (m_vsData->text(row, kColEstado) != QLatin1String("P")) {
            LoadMovimientos();
            return;
        }
        if (!posting.post())
            return;
        // The row shows O at once; the relisting then replaces it with the state the server now
        // holds.
        m_vsData->setText(row, kColEstado, QStringLiteral("O"));
        LoadMovimientos();
    });
}

// The lookup fills only the code box; this window shows no warehouse name.
void frmMov_Con::openWarehouseLookup()
{
    ConsultasRequest request;
    request.kind = 30;
    request.mode = QStringLiteral("NOR");
    request.codeBox = m_IdBodega;
    Guarded([&] { openConsultas(this, request); });
}

} // namespace qinv
