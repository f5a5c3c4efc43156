/*
 * Shows the lines of one presentation and lot change request and adds new ones through a two-step
 * entry window. frmMov_TraPreLotData takes the request number from its Tag and reads the lines
 * once. It fills two grids from the same answer, origin fields ending in O and destination fields
 * ending in D, so row n of both grids is the same line and their current rows move together.
 * frmMov_TraPreLotArt gets the same Tag and works in two steps: first an origin presentation, one
 * of its lots and a quantity, then a destination presentation and lot, which it sends together as
 * one line. Its key handling moves the focus from search box to grid to lot to quantity, and
 * Escape steps back.
 */
#include "transfers/frmMov_TraPreLotData.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "transfers/TraPreLotSql.h"
#include "transfers/frmMov_TraPreLotCon.h"

namespace qinv {

namespace {

// One side of the lines: the answer's columns of that side end in `side`.
std::vector<GridColumn> lineColumns(const QString &side)
{
    // With side "O" the presentation field read is IdPresentacionO, with "D" it is
    // IdPresentacionD; IdTabla has no side and is hidden in column 1, where DeleteLinea reads the
    // line key.
    return {
        {QStringLiteral("IdTabla"), QStringLiteral("IdTabla"), true},
        {QStringLiteral("SKU"), QStringLiteral("IdPresentacion") + side},
        {QStringLiteral("Codigo"), QStringLiteral("IdArticulo") + side},
        {QStringLiteral("Articulo"), QStringLiteral("Descripcion") + side},
        {QStringLiteral("Presentacion"), QStringLiteral("Presentacion") + side},
        {QStringLiteral("Proveedor"), QStringLiteral("Proveedor") + side},
        {QStringLiteral("Lote"), QStringLiteral("Lote") + side},
        {QStringLiteral("Cantidad"), QStringLiteral("Cantidad") + side, false, QStringLiteral("#,###.##")},
    };
}

const std::vector<GridColumn> &presentationColumns()
{
    // Column 1 holds the presentation key that wholeCell reads; column 2 holds the item code that
    // SearchPresentacionA takes from the origin choice.
    static const std::vector<GridColumn> columns = {
        {QStringLiteral("SKU"), QStringLiteral("IdPresentacion")},
        {QStringLiteral("Codigo"), QStringLiteral("IdArticulo")},
        {QStringLiteral("Articulo"), QStringLiteral("Descripcion")},
        {QStringLiteral("Presentacion"), QStringLiteral("Presentacion")},
        {QStringLiteral("Marca"), QStringLiteral("Marca")},
        {QStringLiteral("Proveedor"), QStringLiteral("Proveedor")},
        {QStringLiteral("Codigo SAP"), QStringLiteral("ItemCode")},
    };
    return columns;
}

const QString kDate = QStringLiteral("dd-MMM-yyyy");

const std::vector<GridColumn> &originLotColumns()
{
    // IdLote is hidden in column 1, but it still gives the key of the chosen origin lot.
    static const std::vector<GridColumn> columns = {
        {QStringLiteral("IdLote"), QStringLiteral("IdLote"), true},
        {QStringLiteral("Lote"), QStringLiteral("Numero_Lote")},
        {QStringLiteral("F. Produccion"), QStringLiteral("Fecha_Produccion"), false, kDate},
        {QStringLiteral("F. Vencimiento"), QStringLiteral("Fecha_Vencimiento"), false, kDate},
        {QStringLiteral("Existencia"), QStringLiteral("Cantidad_Disponible"), false, QStringLiteral("##,##0.0000")},
    };
    return columns;
}

const std::vector<GridColumn> &destinationLotColumns()
{
    // Unlike the origin lots, the destination IdLote column is shown, and it is column 1, where
    // adicionar reads the key.
    static const std::vector<GridColumn> columns = {
        {QStringLiteral("IdLote"), QStringLiteral("IdLote")},
        {QStringLiteral("Lote"), QStringLiteral("Numero_Lote")},
        {QStringLiteral("F. Produccion"), QStringLiteral("Fecha_Produccion"), false, kDate},
        {QStringLiteral("F. Vencimiento"), QStringLiteral("Fecha_Vencimiento"), false, kDate},
    };
    return columns;
}

// Every grid here gets the same 195-twip row-header column.
ui::Grid *addGrid(QBoxLayout *layout, const char *name, const std::vector<GridColumn> &columns)
{
    auto *grid = ui::addNamed<ui::Grid>(layout, name);
    SetupGrid(grid, columns);
    grid->setColWidthTwips(0, 195);
    return grid;
}

void fill(ui::Grid *grid, const std::vector<GridColumn> &columns, const QString &sql)
{
    // The statement passes through gDb.gSqlText, so it stays there as the last one sent.
    gDb.gSqlText = sql;
    const db::Recordset answer = RunSql(gDb.gSqlText);
    FillGrid(grid, columns, answer);
    // Sizing starts at column 1, so the row header keeps the width set in addGrid.
    grid->autoSizeCols(1);
}

bool isKey(QEvent *event, std::initializer_list<int> keys)
{
    // Only key presses count, so releasing the same key returns false.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    for (int k : keys)
        if (key == k)
            return true;
    return false;
}

bool isEnter(QEvent *event)
{
    return isKey(event, {Qt::Key_Return, Qt::Key_Enter});
}

// Makes the first row current and gives the grid the focus, when it holds rows.
bool enterFirstRow(ui::Grid *grid)
{
    // dataRows leaves out the header row; when it is 0 there is no row 1 to select, and the focus
    // stays where it is.
    if (grid->dataRows() == 0)
        return false;
    SelectGridRow(grid, 1);
    grid->setFocus();
    return true;
}

// The other grid of the document takes the row, in a shown column so that
// the arrow keys go on from it there.
void followRow(ui::Grid *grid, int row)
{
    // A shown current column above 1 is kept, so moving in column 4 of one grid leaves the other
    // grid in column 4 too; column 0, column 1 or a hidden column falls back to SelectGridRow.
    if (grid->col() > 1 && !grid->colHidden(grid->col()))
        grid->setCurrentCell(row, grid->col());
    else
        SelectGridRow(grid, row);
}

qint64 wholeCell(const ui::Grid *grid, int col)
{
    // The key of the current row, parsed by keyOf from the cell text of the given column.
    return traprelot::keyOf(grid->currentText(col));
}

} // namespace

// ---- the document window ----

frmMov_TraPreLotData::frmMov_TraPreLotData()
{
    setObjectName(QStringLiteral("frmMov_TraPreLotData"));
    setCaption(QStringLiteral("Traslado de presentacion y/o lote"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = ui::AddToolbar(layout);
    // NO opens the notes window; S has no handler of its own.
    ui::AddToolButtons(m_toolbar, this,
                       {
                           {"N", "Nuevo", "Agregar Conversion", QStyle::SP_FileIcon, [this] { nuevo(); }},
                           {"E", "Eliminar", "Eliminar Conversion", QStyle::SP_TrashIcon, [this] { DeleteLinea(); }},
                           {"NO", "Notas", QString(), QStyle::SP_FileDialogContentsView, [this] { notas(); }},
                           {"S", "Salir", "Regresar", QStyle::SP_DialogCloseButton, nullptr},
                       });
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    layout->addLayout(body, 1);
    ui::addNamed<QLabel>(body, "lblDe", QStringLiteral("Trasladar de:"));
    m_vsDataDe = addGrid(body, "vsDataDe", lineColumns(QStringLiteral("O")));
    ui::addNamed<QLabel>(body, "lblA", QStringLiteral("Trasladar a:"));
    m_vsDataA = addGrid(body, "vsDataA", lineColumns(QStringLiteral("D")));
    // Row n of both grids is one line: choosing it in one chooses it in the other.
    connect(m_vsDataDe, &ui::Grid::rowColChanged, this, [this](int row, int) { followRow(m_vsDataA, row); });
    connect(m_vsDataA, &ui::Grid::rowColChanged, this, [this](int row, int) { followRow(m_vsDataDe, row); });
    resize(ui::twips(12600), ui::twips(7800));
}

void frmMov_TraPreLotData::onActivate()
{
    // The lines are read again at each activation of this window.
    Guarded([this] { LoadLineas(); });
}

void frmMov_TraPreLotData::LoadLineas()
{
    m_vsDataDe->clearRows();
    m_vsDataA->clearRows();
    gDb.gSqlText = traprelot::linesSql(traprelot::keyOf(tag()));
    const db::Recordset answer = RunSql(gDb.gSqlText);
    FillGrid(m_vsDataDe, lineColumns(QStringLiteral("O")), answer);
    FillGrid(m_vsDataA, lineColumns(QStringLiteral("D")), answer);
    // rows() also counts header row 0, so the numbers 1 to rows()-1 are written into column 0 of
    // both grids, which hold the same rows because they come from one answer.
    for (int row = 1; row < m_vsDataDe->rows(); ++row) {
        m_vsDataDe->setText(row, 0, QString::number(row));
        m_vsDataA->setText(row, 0, QString::number(row));
    }
    // Sizing from column 0 lets the row header widen for the numbers just written.
    m_vsDataDe->autoSizeCols(0);
    m_vsDataA->autoSizeCols(0);
}

void frmMov_TraPreLotData::DeleteLinea()
{
    // A current data row in the origin grid is required; the destination grid follows it.
    if (!HasCurrentDataRow(m_vsDataDe))
        return;
    Guarded([this] {
        // Column 1 holds the hidden IdTabla, the line's key. No confirmation is asked, and the
        // grids are reloaded only when runWrite reports success.
        if (traprelot::runWrite(traprelot::deleteLineSql(wholeCell(m_vsDataDe, 1))))
            LoadLineas();
    });
}

void frmMov_TraPreLotData::nuevo()
{
    auto &entry = ui::form<frmMov_TraPreLotArt>();
    entry.setTag(tag());
    // The document stays enabled while the entry window is open, and it takes the focus again when
    // that window closes.
    entry.showFrom(this, ui::CallerOnOpen::Keep, ui::CallerOnClose::EnableAndFocus);
}

void frmMov_TraPreLotData::notas()
{
    auto &notes = ui::form<frmMov_TraPreLotNotas>();
    notes.setTag(tag());
    // The notes window gets the same request number and leaves the document unchanged when it
    // closes.
    notes.showFrom(this, ui::CallerOnOpen::Keep, ui::CallerOnClose::Nothing);
}

// ---- the line entry ----

frmMov_TraPreLotArt::frmMov_TraPreLotArt()
{
    setObjectName(QStringLiteral("frmMov_TraPreLotArt"));
    setCaption(QStringLiteral("Adicionar conversion de presentacion/lote"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = ui::addNamed<QTabWidget>(layout, "SSTab1");
    const QString hint = QStringLiteral("Enter lista todos los productos F5 Solo con existencia");

    auto *origin = new QWidget;
    auto *o = new QVBoxLayout(origin);
    m_consulta = ui::addNamed<QLineEdit>(o, "Consulta");
    m_consulta->setToolTip(hint);
    m_presentacionDe = addGrid(o, "vsPresentacionDe", presentationColumns());
    m_loteDe = addGrid(o, "vsLoteDe", originLotColumns());
    auto *oRow = new QHBoxLayout;
    oRow->addWidget(new QLabel(QStringLiteral("CANTIDAD")));
    m_cantidad = ui::addNamed<QLineEdit>(oRow, "Cantidad");
    m_cantidad->setFixedWidth(ui::twips(1800));
    oRow->addStretch(1);
    m_anterior1 = ui::addNamed<QPushButton>(oRow, "cAnterior1", QStringLiteral("<- Cancelar"));
    m_siguiente1 = ui::addNamed<QPushButton>(oRow, "cSiguiente1", QStringLiteral("Siguiente ->"));
    o->addLayout(oRow);
    m_tabs->addTab(origin, QStringLiteral("Seleccione Articulo, Presentacion, Lote y Cantidad Origen"));

    auto *destination = new QWidget;
    auto *d = new QVBoxLayout(destination);
    m_consultaA = ui::addNamed<QLineEdit>(d, "ConsultaA");
    m_consultaA->setToolTip(hint);
    m_presentacionA = addGrid(d, "vsPresentacionA", presentationColumns());
    auto *lotRow = new QHBoxLayout;
    lotRow->addWidget(new QLabel(QStringLiteral("Lote:")));
    m_cLote = ui::addNamed<QLineEdit>(lotRow, "cLote");
    d->addLayout(lotRow);
    m_lotesA = addGrid(d, "vsLotesA", destinationLotColumns());
    auto *dRow = new QHBoxLayout;
    dRow->addWidget(new QLabel(QStringLiteral("CANTIDAD")));
    m_cantidadA = ui::addNamed<QLineEdit>(dRow, "CantidadA");
    m_cantidadA->setFixedWidth(ui::twips(1800));
    dRow->addStretch(1);
    m_anterior2 = ui::addNamed<QPushButton>(dRow, "cAnterior2", QStringLiteral("<- Anterior"));
    m_siguiente2 = ui::addNamed<QPushButton>(dRow, "cSiguiente2", QStringLiteral("Adicionar ->"));
    d->addLayout(dRow);
    m_tabs->addTab(destination, QStringLiteral("Seleccione Articulo, Presentacion, Lote y Cantidad Destino"));

    // Both boxes select their text on focus, so typing replaces the previous search or lot text.
    for (QLineEdit *box : {m_consulta, m_cLote})
        InstallSelectOnFocus(box);
    // Typed and pasted text alike: digits and one decimal point.
    InstallAmountFilter(m_cantidad);
    InstallAmountFilter(m_cantidadA);
    // All five boxes pass through eventFilter, which handles Enter, Escape, F5 and Down in them.
    for (QLineEdit *box : {m_consulta, m_cantidad, m_consultaA, m_cLote, m_cantidadA})
        box->installEventFilter(this);
    for (ui::Grid *grid : {m_presentacionDe, m_loteDe, m_presentacionA, m_lotesA})
        connect(grid, &ui::Grid::keyDown, this, [this, grid](QKeyEvent *e) { gridKey(grid, e); });
    connect(m_presentacionDe, &ui::Grid::rowColChanged, this, [this](int row, int) {
        // forRow is the presentation row the lots were loaded for, so moving to another column of
        // the same row keeps the lots and their current row.
        if (row != m_loteDe->property("forRow").toInt())
            Guarded([this] { LoadLoteDe(); });
    });
    connect(m_siguiente1, &QPushButton::clicked, this, [this] { siguiente(); });
    // Cancelar closes the whole entry window, while Anterior on step 1 returns to step 0 without
    // clearing what was chosen there.
    connect(m_anterior1, &QPushButton::clicked, this, &ui::Form::unload);
    connect(m_siguiente2, &QPushButton::clicked, this, [this] { adicionar(); });
    connect(m_anterior2, &QPushButton::clicked, this, [this] {
        showStep(0);
        m_consulta->setFocus();
    });
    resize(ui::twips(12600), ui::twips(7800));
}

void frmMov_TraPreLotArt::onLoad()
{
    // Only the origin grids are cleared here; siguiente clears the destination grids as step 1
    // begins.
    m_presentacionDe->clearRows();
    m_loteDe->clearRows();
    showStep(0);
}

qint64 frmMov_TraPreLotArt::request() const
{
    return traprelot::keyOf(tag());
}

void frmMov_TraPreLotArt::showStep(int step)
{
    // Only steps 0 and 1 exist: the step's tab is enabled and shown, and the other tab, 1 - step,
    // is disabled, so the tabs cannot be switched by hand.
    m_tabs->setTabEnabled(step, true);
    m_tabs->setCurrentIndex(step);
    m_tabs->setTabEnabled(1 - step, false);
}

bool frmMov_TraPreLotArt::eventFilter(QObject *watched, QEvent *event)
{
    // Events other than key presses go to the base class untouched.
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    const bool enter = isEnter(event);
    const bool esc = isKey(event, {Qt::Key_Escape});
    const bool down = isKey(event, {Qt::Key_Down});
    if (watched == m_consulta) {
        // Enter and F5 run the same origin search.
        if (enter || isKey(event, {Qt::Key_F5})) {
            Guarded([this] { SearchPresentacionDe(); });
            return true;
        }
        if (down) {
            // Down enters the first presentation row and loads its lots; with no rows the key is
            // still consumed and nothing happens.
            if (enterFirstRow(m_presentacionDe))
                Guarded([this] { LoadLoteDe(); });
            return true;
        }
    } else if (watched == m_cantidad) {
        if (enter || esc) {
            (enter ? static_cast<QWidget *>(m_siguiente1) : m_loteDe)->setFocus();
            return true;
        }
    } else if (watched == m_consultaA) {
        if (enter) {
            Guarded([this] { SearchPresentacionA(); });
            return true;
        }
        if (down) {
            // Unlike on the origin side, entering the first destination presentation loads no
            // lots; they come from Enter in the lot box.
            enterFirstRow(m_presentacionA);
            return true;
        }
    } else if (watched == m_cLote) {
        if (enter) {
            // Enter reads the lots of the current destination presentation that match the typed
            // lot text.
            Guarded([this] { LoadLotesA(); });
            return true;
        }
        if (down) {
            enterFirstRow(m_lotesA);
            return true;
        }
        if (esc) {
            m_presentacionA->setFocus();
            return true;
        }
    } else if (watched == m_cantidadA) {
        if (enter || esc) {
            (enter ? static_cast<QWidget *>(m_siguiente2) : m_lotesA)->setFocus();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmMov_TraPreLotArt::gridKey(ui::Grid *grid, QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    if (!enter && !esc)
        return;
    // Accepting the event marks Enter and Escape as handled here; other keys were returned
    // untouched above.
    e->accept();
    if (grid == m_presentacionDe) {
        if (esc)
            m_consulta->setFocus();
        else
            enterFirstRow(m_loteDe);
    } else if (grid == m_loteDe) {
        if (esc)
            m_presentacionDe->setFocus();
        else if (HasCurrentDataRow(m_loteDe))
            m_cantidad->setFocus();
    } else if (grid == m_presentacionA) {
        (esc ? m_consultaA : m_cLote)->setFocus();
    } else if (grid == m_lotesA) {
        (esc ? m_cLote : m_cantidadA)->setFocus();
    }
}

void frmMov_TraPreLotArt::SearchPresentacionDe()
{
    m_presentacionDe->clearRows();
    m_loteDe->clearRows();
    // forRow 0 marks the lots as loaded for no row, so the next current presentation row always
    // reloads them.
    m_loteDe->setProperty("forRow", 0);
    fill(m_presentacionDe, presentationColumns(), traprelot::originSearchSql(m_consulta->text(), request()));
}

void frmMov_TraPreLotArt::LoadLoteDe()
{
    m_loteDe->clearRows();
    m_loteDe->setProperty("forRow", 0);
    if (!HasCurrentDataRow(m_presentacionDe))
        return;
    // The row is recorded before the read, so the rowColChanged handler does not reload the lots
    // for this same row.
    m_loteDe->setProperty("forRow", m_presentacionDe->row());
    fill(m_loteDe, originLotColumns(), traprelot::originLotsSql(request(), wholeCell(m_presentacionDe, 1)));
}

void frmMov_TraPreLotArt::SearchPresentacionA()
{
    m_presentacionA->clearRows();
    m_lotesA->clearRows();
    // Besides the text and the request number, the search sends column 2 of the current origin
    // presentation, its item code.
    fill(m_presentacionA, presentationColumns(),
         traprelot::destinationSearchSql(m_consultaA->text(), request(), m_presentacionDe->currentText(2)));
}

void frmMov_TraPreLotArt::LoadLotesA()
{
    // With no destination presentation current, nothing is cleared and the earlier lots stay in
    // the grid.
    if (!HasCurrentDataRow(m_presentacionA))
        return;
    m_lotesA->clearRows();
    fill(m_lotesA, destinationLotColumns(),
         traprelot::destinationLotsSql(wholeCell(m_presentacionA, 1), m_cLote->text()));
}

void frmMov_TraPreLotArt::siguiente()
{
    if (!HasCurrentDataRow(m_presentacionDe)) {
        ShowError(QStringLiteral("Debe seleccionar una presentacion origen"));
        m_presentacionDe->setFocus();
        return;
    }
    if (!HasCurrentDataRow(m_loteDe)) {
        ShowError(QStringLiteral("Debe seleccionar un lote origen"));
        m_loteDe->setFocus();
        return;
    }
    // The negated test refuses every amount that is not above zero, so a box holding 0 or 0.00
    // stops here.
    if (!(ParseAmount(QVariant(m_cantidad->text())) > 0)) {
        ShowError(QStringLiteral("La cantidad debe ser mayor a cero"));
        return;
    }
    // Step 1 starts with empty destination grids, so no destination from an earlier pass can carry
    // over.
    showStep(1);
    m_presentacionA->clearRows();
    m_lotesA->clearRows();
    m_consultaA->setFocus();
}

void frmMov_TraPreLotArt::adicionar()
{
    if (!HasCurrentDataRow(m_presentacionA)) {
        ShowError(QStringLiteral("Debe seleccionar una presentacion destino"));
        return;
    }
    if (!HasCurrentDataRow(m_lotesA)) {
        ShowError(QStringLiteral("Debe seleccionar un lote destino"));
        return;
    }
    traprelot::Line line;
    line.request = request();
    // Each key comes from column 1 of its grid: a presentation's SKU or a lot's IdLote.
    line.presentacionO = wholeCell(m_presentacionDe, 1);
    line.loteO = wholeCell(m_loteDe, 1);
    line.presentacionD = wholeCell(m_presentacionA, 1);
    line.loteD = wholeCell(m_lotesA, 1);
    // A key of 0 counts as no destination chosen.
    if (line.presentacionD == 0) {
        ShowError(QStringLiteral("Debe de seleccionar una presentacion destino"));
        m_presentacionA->setFocus();
        return;
    }
    if (line.loteD == 0) {
        ShowError(QStringLiteral("Debe de seleccionar un lote destino"));
        m_lotesA->setFocus();
        return;
    }
    // Changing either the presentation or the lot is enough: presentation 5 lot 7 to presentation
    // 5 lot 8 passes, but 5 lot 7 to 5 lot 7 is refused.
    if (line.presentacionO == line.presentacionD && line.loteO == line.loteD) {
        ShowError(QStringLiteral("Para que se efectue un cambio de presentacion y/o lote, debe de cambiar la "
                                 "presentacion o el lote. (ambos son los misos)."));
        return;
    }
    // The origin quantity was already checked above zero in siguiente; the destination quantity is
    // read here.
    line.cantidadO = ParseAmount(QVariant(m_cantidad->text()));
    line.cantidadD = ParseAmount(QVariant(m_cantidadA->text()));
    Guarded([&] { traprelot::runWrite(traprelot::addLineSql(line)); });
    // The window closes whatever the write's outcome.
    unload();
}

} // namespace qinv
