/*
 * Lets the user pick an item, one of its presentations and one of its lots, and hands that choice
 * to the quantity window of the document or count that opened the search. Typing and Enter fill
 * the item list. Selecting an item loads its presentations into the first grid, and moving to a
 * presentation loads its lots into the second. Enter on a lot checks the cycle-count lock and
 * hands over. The caller served comes from gHand.gItemPickContext through kContexts. m_modo, set
 * in onLoad, chooses between exit lots from the warehouse stock and all entry lots of the item.
 * m_shownItem and m_presentationRow remember what the grids show, so clicks and cursor moves
 * reload only on a real change.
 */
#include "movements/frmMov_ArtCon.h"

#include <array>
#include <stdexcept>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "lookups/PickList.h"
#include "lookups/zConsultas.h"
#include "movements/MovCommon.h"
#include "movements/frmMov_ArtData.h"
#include "movements/frmMov_ArtDua.h"
#include "movements/frmMov_Data.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

// The windows the search works for. The count number of the presentations
// read is the caller's label of that name, or its Tag when the name is
// empty; without one the presentations are those of the document's
// warehouse. Every caller shows its warehouse in a label IdBodega, which the
// cycle-count check reads.
struct PickContext {
    // Matched against gHand.gItemPickContext by context().
    int id;
    const char *caller;
    const char *countNumberLabel; // nullptr: presentations of the warehouse
    // The count window that handOver fills for contexts other than 1; context 1 always uses
    // frmMov_ArtData.
    const char *quantityWindow;
    // The caller's counted lines are read again before it takes over.
    bool reloadsCounts;
};

namespace {

// Context 2 reads the count number from the caller's Numero label. Context 3 reads it from the
// caller's Tag, because its label name is empty. Context 1 lists the warehouse's presentations
// instead. Only context 3 asks its caller to reload counts on unload.
constexpr std::array<PickContext, 3> kContexts = {{
    {1, "frmMov_Data", nullptr, "frmMov_ArtData", false},
    {2, "frmMov_InventariosData", "Numero", "frmMov_ArtDataInv", false},
    {3, "frmMov_InventarioFisicoGrid", "", "frmMov_ArtDataInv", true},
}};

const QString kLocked = QStringLiteral("Presentacion en inventario ciclico, no puede ser operada");
const QString kQuantityFormatArtCon = QStringLiteral("#,###.##");
// The mask a missing date shows as, so a lot without dates still fills its date cells.
const QString kNoDate = QStringLiteral("  /  /    ");

// Built once and shared by setup and every reload. Grid column 1 holds the IdPresentacion key and
// column 2 the description, which handOver passes on as the presentation's caption.
const std::vector<GridColumn> &presentationColumns()
{
    static const std::vector<GridColumn> columns = {
        {.heading = QStringLiteral("IdPresentacion"), .field = QStringLiteral("IdPresentacion"), .key = true},
        {.heading = QStringLiteral("Presentacion"), .field = QStringLiteral("DESCRIPCION")},
        {.heading = QStringLiteral("Proveedor"), .field = QStringLiteral("PROVEEDOR")},
        {.heading = QStringLiteral("Barra"), .field = QStringLiteral("EAN")},
    };
    return columns;
}

// Exit lots carry their quantities and customs declaration; entry lots
// leave those columns empty and the quantities hidden.
std::vector<GridColumn> lotColumns(bool exit)
{
    // For entry lots every field that goes through this lambda is empty, so FillGrid has nothing
    // to bind in those four columns.
    const auto field = [exit](const char *name) { return exit ? QString::fromLatin1(name) : QString(); };
    // With the 195-twip column 0 in front, these are grid columns 1 to 8: IdLote 1, Numero 2, the
    // dates 3 and 4, Reservado 5, Disponible 6, Dua 7 and Linea Dua 8. That is why onLoad hides 5
    // and 6 and handOver reads 7 and 8.
    return {
        {.heading = QStringLiteral("IdLote"), .field = QStringLiteral("IDLOTE"), .hidden = true, .key = true},
        {.heading = QStringLiteral("Numero"), .field = QStringLiteral("NUMERO_LOTE")},
        {.heading = QStringLiteral("Produccion"), .field = QStringLiteral("FECHA_PRODUCCION")},
        {.heading = QStringLiteral("Vencimiento"), .field = QStringLiteral("FECHA_VENCIMIENTO")},
        {.heading = QStringLiteral("Reservado"),
         .field = field("RESERVADO"),
         .hidden = !exit,
         .colFormat = kQuantityFormatArtCon,
         .alignment = Qt::AlignRight},
        {.heading = QStringLiteral("Disponible"),
         .field = field("DISPONIBLE"),
         .hidden = !exit,
         .colFormat = kQuantityFormatArtCon,
         .alignment = Qt::AlignRight},
        {.heading = QStringLiteral("Dua"), .field = field("IdDua"), .alignment = Qt::AlignCenter},
        {.heading = QStringLiteral("Linea Dua"), .field = field("LineaDua"), .alignment = Qt::AlignCenter},
    };
}

// The lots as the grid shows them: the two dates as texts, a missing date
// as the empty date mask.
db::Recordset lotRows(const db::Recordset &answer)
{
    const QStringList columns = answer.columns();
    std::vector<int> dates;
    for (const char *name : {"FECHA_PRODUCCION", "FECHA_VENCIMIENTO"})
        dates.push_back(answer.requiredColumn(QString::fromLatin1(name)));
    // Only this local copy's date cells are rewritten; the const answer stays as read.
    std::vector<QVariantList> rows = answer.rows();
    for (QVariantList &row : rows) {
        for (int c : dates) {
            const QVariant value = row.value(c);
            // row.value(c) gives a null value for a short row, but this size check leaves such a
            // row unchanged instead of growing it.
            if (c < row.size())
                row[c] = value.isNull() ? kNoDate : format::VbFormat(value, QStringLiteral("dd-MMM-yyyy"));
        }
    }
    return db::Recordset(columns, std::move(rows));
}

QLabel *gridTitle(QVBoxLayout *layout, const QString &text)
{
    auto *title = new QLabel(text);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    return title;
}

// The caller's label, read only while the caller is open: the search never
// loads a window to read it.
QString callerLabel(const QString &windowName, const QString &label)
{
    // A closed caller raises an error that names the window, instead of yielding a blank value.
    ui::Form *caller = FindOpenWindow(windowName);
    if (!caller)
        throw std::runtime_error(QStringLiteral("La ventana %1 no está abierta.").arg(windowName).toStdString());
    return WindowControl(*caller, label).text();
}

} // namespace

frmMov_ArtCon::frmMov_ArtCon()
{
    setObjectName(QStringLiteral("frmMov_ArtCon"));
    setCaption(QStringLiteral("Agregar artículos"));

    auto *layout = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Articulo:")));
    m_Articulo = ui::named<QLineEdit>("Articulo");
    search->addWidget(m_Articulo, 1);
    m_lblCampo = new QLabel(QStringLiteral("Campo de Busqueda:"));
    search->addWidget(m_lblCampo);
    m_IdCampoBusca = ui::named<ui::KeyCombo>("IdCampoBusca");
    m_IdCampoBusca->setFixedWidth(ui::twips(2200));
    search->addWidget(m_IdCampoBusca);
    // The field chooser stays hidden unless onLoad finds field search on.
    m_lblCampo->hide();
    m_IdCampoBusca->hide();
    layout->addLayout(search);

    m_lvArticulos = ui::addNamed<ui::ListView>(layout, "lvArticulos");
    m_lvArticulos->addColumn(QStringLiteral("Codigo"), 1800);
    m_lvArticulos->addColumn(QStringLiteral("Descripcion"), 6000);

    gridTitle(layout, QStringLiteral("PRESENTACIONES"));
    m_vsPresentaciones = ui::addNamed<ui::Grid>(layout, "vsPresentaciones");
    SetupGrid(m_vsPresentaciones, presentationColumns());
    gridTitle(layout, QStringLiteral("LOTES"));
    m_vsLotes = ui::addNamed<ui::Grid>(layout, "vsLotes");
    SetupGrid(m_vsLotes, lotColumns(true));
    // Column 0 of both grids is a narrow 195-twip lead column and data starts at column 1 and row
    // 1. Whole-row single selection keeps exactly one presentation row and one lot row current.
    for (ui::Grid *grid : {m_vsPresentaciones, m_vsLotes}) {
        grid->setColWidthTwips(0, 195);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->autoSizeCols(1);
    }
    layout->setStretchFactor(m_lvArticulos, 3);
    layout->setStretchFactor(m_vsPresentaciones, 2);
    layout->setStretchFactor(m_vsLotes, 2);
    resize(ui::twips(10800), ui::twips(8400));

    InstallUpperCase(m_Articulo);
    InstallSelectOnFocus(m_Articulo);
    // The filter routes keys of the search box and the field chooser to eventFilter, which handles
    // them before the widgets do.
    m_Articulo->installEventFilter(this);
    m_IdCampoBusca->installEventFilter(this);
    // Picking a field in the chooser searches again at once with the new field.
    connect(m_IdCampoBusca, &QComboBox::activated, this, [this] { searchItems(); });
    // Any change of the selected item by keyboard or mouse reloads its presentations and lots.
    connect(m_lvArticulos, &ui::ListView::selectionChangedByUser, this, [this] { loadItem(); });
    // A click on the item already selected loads it too when its
    // presentations are not the ones shown.
    connect(m_lvArticulos, &QAbstractItemView::clicked, this, [this] {
        if (selectedItemCode() != m_shownItem)
            loadItem();
    });
    // Keys move through the panes in order. Enter steps from items into presentations, and Enter
    // there steps into lots, doing nothing when the next grid is empty. Escape steps one pane
    // back.
    connect(m_lvArticulos, &ui::ListView::keyDown, this, [this](QKeyEvent *event) {
        if (isEnterKey(event)) {
            event->accept();
            if (m_vsPresentaciones->dataRows() > 0)
                enterGrid(m_vsPresentaciones);
        } else if (event->key() == Qt::Key_Escape) {
            event->accept();
            m_Articulo->setFocus();
        }
    });
    // Only a change of row reloads lots, so moving between columns of the same presentation keeps
    // the lot list and its current row.
    connect(m_vsPresentaciones, &ui::Grid::rowColChanged, this, [this](int row) {
        if (row != m_presentationRow) {
            m_presentationRow = row;
            GetLotes();
        }
    });
    connect(m_vsPresentaciones, &ui::Grid::keyDown, this, [this](QKeyEvent *event) {
        if (isEnterKey(event)) {
            event->accept();
            if (m_vsLotes->dataRows() > 0)
                enterGrid(m_vsLotes);
        } else if (event->key() == Qt::Key_Minus) {
            event->accept();
            m_Articulo->setFocus();
        } else if (event->key() == Qt::Key_Escape) {
            event->accept();
            m_lvArticulos->setFocus();
        }
    });
    connect(m_vsLotes, &ui::Grid::keyDown, this, [this](QKeyEvent *event) {
        if (isEnterKey(event)) {
            event->accept();
            chooseLot();
        } else if (event->key() == Qt::Key_Escape) {
            event->accept();
            m_vsPresentaciones->setFocus();
        }
    });
}

// A linear lookup of the current gHand.gItemPickContext. Any other value gives nullptr: handOver
// and onUnload then do nothing, and the statement builders throw.
const PickContext *frmMov_ArtCon::context() const
{
    for (const PickContext &c : kContexts)
        if (c.id == gHand.gItemPickContext)
            return &c;
    return nullptr;
}

void frmMov_ArtCon::onLoad()
{
    // Whether the document takes stock out is read once: the window is
    // unloaded between documents. Counts are never exits.
    const frmMov_Data *document = ui::FormRegistry::find<frmMov_Data>();
    // Exit mode needs all three: context 1, an open frmMov_Data, and a description beginning with
    // 'S'. A description "SALIDA" gives mode S, while context 2 or a closed document gives E.
    const bool exit = gHand.gItemPickContext == 1 && document && document->descripcion().startsWith(QLatin1Char('S'));
    m_modo = exit ? QStringLiteral("S") : QStringLiteral("E");
    if (!exit) {
        // Reservado and Disponible, grid columns 5 and 6, are filled only for exit lots.
        m_vsLotes->setColHidden(5, true);
        m_vsLotes->setColHidden(6, true);
    }
    if (fieldSearch()) {
        FillSearchModeCombo(m_IdCampoBusca);
        m_lblCampo->show();
        m_IdCampoBusca->show();
    }
}

void frmMov_ArtCon::onActivate()
{
    Guarded([this] {
        // Presentations and lots are read again each time the window becomes active, for example
        // after a quantity window closes, so the lists show the server's current answer.
        LoadPresentaciones();
        GetLotes();
    });
    m_Articulo->setFocus();
}

void frmMov_ArtCon::onUnload()
{
    const PickContext *c = context();
    if (!c)
        return;
    const QString caller = QString::fromLatin1(c->caller);
    // Only context 3 asks its caller to read its counts again, and only when that caller is open.
    // An open caller without an invokable GetConteos throws rather than being skipped.
    if (c->reloadsCounts) {
        Guarded([&] {
            ui::Form *grid = FindOpenWindow(caller);
            if (grid && !QMetaObject::invokeMethod(grid, "GetConteos", Qt::DirectConnection))
                throw std::runtime_error(
                    QStringLiteral("La ventana %1 no puede leer sus conteos.").arg(caller).toStdString());
        });
    }
    GiveBackTo(caller);
}

bool frmMov_ArtCon::fieldSearch() const
{
    // Field search is tied to one configured client id. It decides whether the chooser shows,
    // which search statement runs, and whether a barcode is sent.
    return gSys.gIdCliente == 23;
}

QString frmMov_ArtCon::searchField() const
{
    // The user's last choice may name no row of the list; it is shown all the same.
    return m_IdCampoBusca->currentIndex() >= 0 ? m_IdCampoBusca->currentText() : m_IdCampoBusca->placeholderText();
}

bool frmMov_ArtCon::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_Articulo && searchKey(key))
            return true;
        // Enter in the chooser moves to the list only when the list has items, and the key is
        // consumed either way.
        if (watched == m_IdCampoBusca && isEnterKey(key)) {
            if (m_lvArticulos->count() > 0)
                m_lvArticulos->setFocus();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmMov_ArtCon::searchKey(QKeyEvent *event)
{
    if (isEnterKey(event)) {
        searchItems();
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        unload();
        return true;
    case Qt::Key_Down:
        // Down with no selection selects the first item, then loads that item's presentations and
        // lots. With an empty list the key is still consumed.
        if (m_lvArticulos->count() > 0) {
            if (m_lvArticulos->selectedRow() < 0)
                m_lvArticulos->setSelectedRow(0);
            m_lvArticulos->setFocus();
            loadItem();
        }
        return true;
    case Qt::Key_F10:
        newItem();
        return true;
    default:
        return false;
    }
}

void frmMov_ArtCon::searchItems()
{
    Guarded([this] {
        if (fieldSearch())
            FindArticuloByField();
        else
            FindArticulos();
        // Grids are cleared after every search so they never show presentations of an item that is
        // no longer listed.
        clearGrids();
        // A barcode names presentations: the first item's are listed at once.
        if (fieldSearch() && searchField().startsWith(QLatin1Char('B')) && m_lvArticulos->count() > 0) {
            m_lvArticulos->setSelectedRow(0);
            LoadPresentaciones();
        }
    });
}

void frmMov_ArtCon::FindArticulos()
{
    fillItems(RunSql(db::Exec(QStringLiteral("Exec vekGetArticulos"))
                         .text(QStringLiteral("OPCION"), QStringLiteral("B"))
                         .text(QStringLiteral("CONSULTA"), m_Articulo->text())));
}

void frmMov_ArtCon::FindArticuloByField()
{
    const QString field = searchField();
    // The option follows the first letter of the chosen field: C sends 37, D sends 39 and B sends
    // 40. Any other text stops with an error before a statement runs.
    const QString opcion = field.startsWith(QLatin1Char('C'))   ? QStringLiteral("37")
                           : field.startsWith(QLatin1Char('D')) ? QStringLiteral("39")
                           : field.startsWith(QLatin1Char('B')) ? QStringLiteral("40")
                                                                : QString();
    if (opcion.isEmpty())
        throw std::runtime_error("Seleccione el campo de busqueda.");
    fillItems(GetArticulosCommand(opcion, m_Articulo->text()));
}

void frmMov_ArtCon::fillItems(const db::Recordset &answer)
{
    // The list is refilled from the IDARTICULO and DESCRIPCION columns, and its first item is
    // selected.
    const std::vector<QStringList> rows =
        ColumnTexts(answer, {QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION")});
    m_lvArticulos->clear();
    m_lvArticulos->addItemsSelectingFirst(rows);
}

void frmMov_ArtCon::clearGrids()
{
    m_vsPresentaciones->clearRows();
    m_vsLotes->clearRows();
    // Forgetting the shown item and the presentation row makes the next click or row change reload
    // instead of being ignored.
    m_shownItem.clear();
    m_presentationRow = -1;
}

QString frmMov_ArtCon::selectedItemCode() const
{
    const int row = m_lvArticulos->selectedRow();
    // The item code is the list's first column; the description is subItem 1.
    return row < 0 ? QString() : m_lvArticulos->text(row);
}

QString frmMov_ArtCon::selectedItemDescription() const
{
    const int row = m_lvArticulos->selectedRow();
    return row < 0 ? QString() : m_lvArticulos->subItem(row, 1);
}

QString frmMov_ArtCon::currentPresentationId() const
{
    return HasCurrentDataRow(m_vsPresentaciones) ? m_vsPresentaciones->text(m_vsPresentaciones->row(), 1) : QString();
}

QString frmMov_ArtCon::currentLotId() const
{
    return HasCurrentDataRow(m_vsLotes) ? m_vsLotes->text(m_vsLotes->row(), 1) : QString();
}

void frmMov_ArtCon::loadItem()
{
    Guarded([this] {
        LoadPresentaciones();
        GetLotes();
    });
}

QString frmMov_ArtCon::barcode() const
{
    // A barcode is sent only when the barcode search left exactly one item. With two or more
    // items, or with any other search, Ean goes empty.
    const bool oneItem = m_lvArticulos->count() == 1;
    return oneItem && fieldSearch() && searchField().startsWith(QLatin1Char('B')) ? m_Articulo->text() : QString();
}

QString frmMov_ArtCon::presentationsStatement() const
{
    const PickContext *c = context();
    if (!c)
        throw std::runtime_error("La busqueda de articulos no sabe a que documento sirve.");
    // Context 1 lists the item's presentations in the document's warehouse with option M. The
    // count contexts use option 28 with the count number.
    if (!c->countNumberLabel)
        return db::Exec(QStringLiteral("Exec vekGetArticulos"))
            .text(QStringLiteral("OPCION"), QStringLiteral("M"))
            .text(QStringLiteral("IDARTICULO"), selectedItemCode())
            .text(QStringLiteral("IDBODEGA"), documentWarehouse())
            .text(QStringLiteral("Ean"), barcode());
    const QString caller = QString::fromLatin1(c->caller);
    const QString label = QString::fromLatin1(c->countNumberLabel);
    QString numero;
    if (label.isEmpty()) {
        ui::Form *window = FindOpenWindow(caller);
        if (!window)
            throw std::runtime_error(QStringLiteral("La ventana %1 no está abierta.").arg(caller).toStdString());
        // Context 3 keeps its count number in the caller's Tag.
        numero = window->tag();
    } else {
        numero = callerLabel(caller, label);
    }
    return QStringLiteral("Exec vekGetArticulos @OPCION='28', @IDARTICULO=") + db::sqlText(selectedItemCode()) +
           QStringLiteral(", @NUMERO=") + consultas::bareInteger(numero) + QStringLiteral(", @Ean=") +
           db::sqlText(barcode());
}

void frmMov_ArtCon::LoadPresentaciones()
{
    // The presentation current before a reload stays current when it is still listed.
    const QString before = currentPresentationId();
    // With no item there is nothing to ask for, so both grids and the shown state are cleared.
    if (m_lvArticulos->count() == 0 || selectedItemCode().isEmpty()) {
        clearGrids();
        return;
    }
    // The statement runs before the grid is cleared, so a failing statement leaves the previous
    // presentations on screen.
    const db::Recordset answer = RunSql(presentationsStatement());
    m_vsPresentaciones->clearRows();
    m_shownItem.clear();
    m_presentationRow = -1;
    FillGrid(m_vsPresentaciones, presentationColumns(), answer);
    m_vsPresentaciones->setColWidthTwips(0, 195);
    m_vsPresentaciones->autoSizeCols(1, 4);
    // Recorded only after the fill, so the click handler sees this item as already shown.
    m_shownItem = selectedItemCode();
    if (m_vsPresentaciones->dataRows() == 0)
        return;
    // Row 1 is the default. The loop keeps the last row whose IdPresentacion equals the one that
    // was current before, so if that presentation is now on row 3, row 3 becomes current.
    int row = 1;
    for (int r = 1; r < m_vsPresentaciones->rows(); ++r)
        if (!before.isEmpty() && m_vsPresentaciones->text(r, 1) == before)
            row = r;
    m_vsPresentaciones->setCurrentCell(row, 2);
    // Stored after the cursor moves, so the grid's next row change is compared with this row.
    m_presentationRow = row;
}

void frmMov_ArtCon::GetLotes()
{
    m_vsLotes->clearRows();
    // m_modo is fixed in onLoad, so the window reads one kind of lot for as long as it stays
    // loaded.
    if (m_modo == QLatin1String("S"))
        GetLotesSalida();
    else
        GetLotesEntrada();
}

QString frmMov_ArtCon::documentWarehouse() const
{
    const PickContext *c = context();
    if (!c)
        throw std::runtime_error("La busqueda de articulos no sabe a que documento sirve.");
    return callerLabel(QString::fromLatin1(c->caller), QStringLiteral("IdBodega"));
}

void frmMov_ArtCon::GetLotesSalida()
{
    // Exit lots belong to a presentation, so without a current one the lot grid stays empty.
    if (!HasCurrentDataRow(m_vsPresentaciones))
        return;
    const QString sql = QStringLiteral("Exec vekGetLotes @OPCION='I', @DETRES='T', @IDARTICULO=") +
                        db::sqlText(selectedItemCode()) + QStringLiteral(", @IDBODEGA=") +
                        db::sqlText(documentWarehouse()) + QStringLiteral(", @IDPRESENTACION=") +
                        consultas::bareInteger(currentPresentationId());
    FillGrid(m_vsLotes, lotColumns(true), lotRows(RunSql(sql)));
    m_vsLotes->setColWidthTwips(0, 195);
    m_vsLotes->autoSizeCols(2);
}

void frmMov_ArtCon::GetLotesEntrada()
{
    m_vsLotes->setColHidden(5, true);
    m_vsLotes->setColHidden(6, true);
    // Entry lots depend only on the item, not on the presentation or warehouse, so a presentation
    // change reloads the same list.
    if (m_lvArticulos->count() == 0 || selectedItemCode().isEmpty())
        return;
    const QString sql = QStringLiteral("Exec vekGetLotes @OPCION='E', @IDARTICULO=") + db::sqlText(selectedItemCode());
    FillGrid(m_vsLotes, lotColumns(false), lotRows(RunSql(sql)));
    m_vsLotes->setColWidthTwips(0, 195);
    m_vsLotes->autoSizeCols(2, 4);
}

bool frmMov_ArtCon::IsInCiclico()
{
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekSetInventarioCiclico @Opcion=4,@IdBodega=") + db::sqlText(documentWarehouse()) +
               QStringLiteral(",@IdPresentacion=") + consultas::bareInteger(currentPresentationId()));
    // A non-empty Error column means the presentation is under a cycle count in the document's
    // warehouse, which blocks the hand-over.
    return !answer[QStringLiteral("Error")].textOr(QString()).isEmpty();
}

void frmMov_ArtCon::enterGrid(ui::Grid *grid)
{
    // moved is taken before the cursor goes to row 1. From row 3 the lots are read again for row
    // 1; already on row 1, nothing is reloaded.
    const bool moved = grid->row() != 1;
    grid->setCurrentCell(1, 2);
    grid->setFocus();
    // Another presentation row lists its own lots.
    if (grid == m_vsPresentaciones && moved) {
        m_presentationRow = 1;
        Guarded([this] { GetLotes(); });
    }
}

void frmMov_ArtCon::chooseLot()
{
    if (m_vsLotes->dataRows() == 0)
        return;
    // Enter with no current lot row chooses the first lot.
    if (m_vsLotes->row() < 1)
        m_vsLotes->setCurrentCell(1, 2);
    Guarded([this] {
        // The lock is checked only at this moment, against the presentation current in the grid.
        if (IsInCiclico()) {
            ShowError(kLocked);
            return;
        }
        handOver();
    });
}

void frmMov_ArtCon::handOver()
{
    const PickContext *c = context();
    if (!c)
        return;
    const int lot = m_vsLotes->row();
    const int presentation = m_vsPresentaciones->row();
    const QString presentationText = m_vsPresentaciones->text(presentation, 2);
    const QString lotText = m_vsLotes->text(lot, 2);
    // Count contexts fill the labels of their count window directly. Each label gets the shown
    // text as caption and, where given, the key as tag. The description has a null tag, so
    // SetControlTag is skipped for it.
    if (c->id != 1) {
        ui::Form &count = Window(QString::fromLatin1(c->quantityWindow));
        const auto set = [&count](const char *name, const QString &caption, const QString &tag) {
            QLabel &label = WindowControl(count, QString::fromLatin1(name));
            label.setText(caption);
            if (!tag.isNull())
                SetControlTag(&label, tag);
        };
        set("IdArticulo", selectedItemCode(), selectedItemCode());
        set("Descripcion", selectedItemDescription(), QString());
        set("Presentacion", presentationText, currentPresentationId());
        set("Lote", lotText, currentLotId());
        // The search is disabled while the next window is open, and each branch returns right
        // after showing it.
        setEnabled(false);
        count.showForm();
        return;
    }
    // Context 1 gives the choice to frmMov_ArtData first, so it is set whichever window is shown
    // next.
    auto &quantity = ui::form<frmMov_ArtData>();
    quantity.setChoice(selectedItemCode(), selectedItemDescription(), presentationText, currentPresentationId(),
                       lotText, currentLotId());
    // In customs mode an entry line is tied to a customs declaration line,
    // chosen before the quantity.
    if (m_modo == QLatin1String("E") && gSys.gFMode == QLatin1String("F")) {
        setEnabled(false);
        ui::form<frmMov_ArtDua>().showForm();
        return;
    }
    // Outside customs entry, the lot's Dua and Linea Dua columns (7 and 8) go straight to the
    // quantity window.
    quantity.setDua(m_vsLotes->text(lot, 7), m_vsLotes->text(lot, 7), m_vsLotes->text(lot, 8));
    setEnabled(false);
    quantity.showForm();
}

void frmMov_ArtCon::newItem()
{
    Guarded([this] {
        // Without menu permission IC0, nothing opens.
        if (!CheckMenuPermission(QStringLiteral("IC0"), gLogin.gIdUsuario, false))
            return;
        // The caller and the new-record flag are set before the item data window shows.
        gHand.gArticuloDataCaller = this;
        gHand.gNewRecord = true;
        Window(QStringLiteral("frmCat_ArticulosData")).showForm();
    });
}

} // namespace qinv
