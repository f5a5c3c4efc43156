/*
 * Builds the item list window: a search box over a list view of code, first additional code and
 * description. Below it are two rows of buttons generated from the firstRow and secondRow tables.
 * Every click goes through act, which checks that an item is selected where the table asks for one
 * and then dispatches on the button's Action. Windows for the selected item are opened by
 * registered name and given its code and description in named labels. This window stays disabled
 * while they show, and a delete reruns this list's own search to refresh it.
 */
#include "items/frmCat_ArticulosCon.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "items/ItemForms.h"
#include "items/frmCat_ArticulosData.h"
#include "lookups/ItemSearch.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Nuevo, Modificar, Eliminar, Saldos, Grid and Salida have their own handlers; ForItem opens the
// table's target with the item in its labels; Marcas depends on structure1.
enum class Action { Nuevo, Modificar, Eliminar, Saldos, ForItem, Marcas, Grid, Salida };

// Indexes of the list view's columns, in the order the constructor adds them and listColumns reads
// them.
enum Column { Codigo, Adicional1, Descripcion };

// Field names read from a search answer, one per list column in Column order.
const QStringList listColumns{QStringLiteral("IDARTICULO"), QStringLiteral("Adicional1"),
                              QStringLiteral("DESCRIPCION")};

const QString stockLayout = QStringLiteral("arRep_Existencias");

bool structure1()
{
    // Compared as text, so only exactly "1" counts.
    return gSys.gStrucAP == QLatin1String("1");
}

} // namespace

// One button of the list: what it opens for the selected item and how.
struct frmCat_ArticulosCon::ButtonDesign {
    const char *name;
    const char *caption;
    Action action;
    // Whether act requires a selected item; for Marcas under structure1 act drops this check.
    bool needsRow;
    // The registered window name; nullptr for the actions that open no window by name.
    const char *target = nullptr;
    // The target's labels of the item: the code, and the description, with
    // the first additional code in front where withAdditional.
    const char *codeLabel = "IDARTICULO";
    const char *textLabel = "DESCRIPCION";
    bool withAdditional = false;
    // Hidden only while structure1 holds; the button is still built and connected.
    bool hiddenAtStructure1 = false;
};

namespace {

using Button = frmCat_ArticulosCon::ButtonDesign;

// In the two rows the user sees.
const std::vector<Button> &firstRow()
{
    // Fields in declaration order; for example cClientes opens frmCat_ArticulosClientesCon with
    // labels IDArticulo and Descripcion, without the additional code, and is hidden under
    // structure1.
    static const std::vector<Button> row{
        {"cNuevo", "Nuevo", Action::Nuevo, false},
        {"cModificar", "Modificar", Action::Modificar, true},
        {"cEliminar", "Eliminar", Action::Eliminar, true},
        {"cSaldos", "Saldos", Action::Saldos, true},
        {"cProveedores", "Proveedores", Action::ForItem, true, "frmCat_ArticulosProveedoresCon", "IDArticulo",
         "Descripcion", true},
        {"cClientes", "Clientes", Action::ForItem, true, "frmCat_ArticulosClientesCon", "IDArticulo", "Descripcion",
         false, true},
        {"Command1", "Grid", Action::Grid, false, "frmCat_ArticulosGrid", nullptr, nullptr, false, true},
    };
    return row;
}

const std::vector<Button> &secondRow()
{
    static const std::vector<Button> row{
        {"cTipos", "Tipos", Action::ForItem, true, "frmCat_ArticulosTiposCon", "IDARTICULO", "DESCRIPCION", false,
         true},
        // Where brands are names shared by all items, their window needs no item.
        {"cMarcas", "Marcas", Action::Marcas, true, "frmCat_ArticulosMarcasCon"},
        {"cPresentaciones", "Presentaciones", Action::ForItem, true, "frmCat_ArticulosPresentacionesCon", "IDARTICULO",
         "DESCRIPCION", false, true},
        // The lots window of this folder names its labels so.
        {"cLotes", "Lotes", Action::ForItem, true, "frmCat_ArticulosLotesCon", "IDArticulo", "Descripcion", true},
        {"cSalida", "Salida", Action::Salida, false},
    };
    return row;
}

} // namespace

QString frmCat_ArticulosCon::SearchOption(const QString &modeText)
{
    const QString first = modeText.left(1);
    if (first == QLatin1String("C"))
        return QStringLiteral("35");
    if (first == QLatin1String("D"))
        return QStringLiteral("36");
    if (first == QLatin1String("B"))
        return QStringLiteral("37");
    return {};
}

frmCat_ArticulosCon::frmCat_ArticulosCon()
{
    setObjectName(QStringLiteral("frmCat_ArticulosCon"));
    setCaption(QStringLiteral("Articulos"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CatalogTitle(QStringLiteral("Artículos")));

    auto *search = new QHBoxLayout;
    m_tConsulta = ui::addNamed<QLineEdit>(search, "tConsulta");
    m_tConsulta->setMaxLength(100);
    InstallUpperCase(m_tConsulta);
    m_tConsulta->installEventFilter(this);
    m_fConsulta = ui::named<QGroupBox>("fConsulta", QStringLiteral("Campo de Busqueda"));
    auto *mode = new QHBoxLayout(m_fConsulta);
    m_IdCampoBusca = ui::addNamed<ui::KeyCombo>(mode, "IdCampoBusca");
    m_IdCampoBusca->setMinimumWidth(ui::twips(2400));
    // The mode frame stays hidden unless gIdCliente is 23, the only case whose search reads the
    // mode.
    m_fConsulta->hide();
    search->addWidget(m_fConsulta);
    layout->addLayout(search);

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("Codigo"), 1800);
    // Width 0 keeps the column, so the Column indexes hold, while hiding it unless structure1.
    m_lvData->addColumn(QStringLiteral("Adicional1"), structure1() ? 1800 : 0);
    m_lvData->addColumn(QStringLiteral("Descripcion"), 8000);
    // Activating an item edits it, with the same row check modificar makes itself.
    connect(m_lvData, &ui::ListView::itemActivated, this, [this] { Guarded([this] { modificar(); }); });
    connect(m_lvData, &ui::ListView::headerClicked, this, [this](int column) { onHeaderClicked(column); });

    auto *bar = ui::addButtonBar(layout, "Botones");
    auto *rows = new QVBoxLayout;
    for (const std::vector<Button> *row : {&firstRow(), &secondRow()}) {
        auto *line = new QHBoxLayout;
        for (const Button &b : *row) {
            auto *button = ui::addNamed<QPushButton>(line, b.name, QLatin1String(b.caption));
            button->setVisible(!(b.hiddenAtStructure1 && structure1()));
            // b refers into a static table that lives as long as the program, so capturing it by
            // reference stays valid for every button.
            connect(button, &QPushButton::clicked, this, [this, &b] { Guarded([&] { act(b); }); });
        }
        line->addStretch();
        rows->addLayout(line);
    }
    bar->addLayout(rows);
    resize(ui::twips(12000), ui::twips(7200));

    if (gSys.gIdCliente == 23) {
        // Filled under Guarded, so a failed read leaves the combo empty and the window is still
        // built.
        Guarded([this] { FillSearchModeCombo(m_IdCampoBusca); });
        m_fConsulta->show();
    }
}

bool frmCat_ArticulosCon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tConsulta && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter acts on press and Down on release; the other half of each pair goes on to the box.
        if (enter && event->type() == QEvent::KeyPress) {
            Guarded([this] { searchArticulos(); });
            return true;
        }
        if (key->key() == Qt::Key_Down && event->type() == QEvent::KeyRelease) {
            m_lvData->setFocus();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

QString frmCat_ArticulosCon::shownMode() const
{
    return m_IdCampoBusca->currentIndex() >= 0 ? m_IdCampoBusca->currentText() : m_IdCampoBusca->placeholderText();
}

void frmCat_ArticulosCon::searchArticulos()
{
    if (gSys.gIdCliente == 23) {
        // The text goes as a bound parameter, never into a statement.
        fillList(GetArticulosCommand(SearchOption(shownMode()), m_tConsulta->text()));
        return;
    }
    // Other clients send option "Z" with the text through sqlText, and the statement is kept for
    // repeatSearch.
    m_lastSearch = QStringLiteral("EXEC vekGetArticulos @OPCION = 'Z', @CONSULTA=") + db::sqlText(m_tConsulta->text());
    gDb.gSqlText = m_lastSearch;
    fillList(RunSql(m_lastSearch));
}

void frmCat_ArticulosCon::repeatSearch()
{
    // This list's own search, whatever other windows ran meanwhile.
    if (gSys.gIdCliente == 23) {
        fillList(GetArticulosCommand(SearchOption(shownMode()), m_tConsulta->text()));
        return;
    }
    // Before any search there is nothing to repeat, so the list stays as it is.
    if (m_lastSearch.isEmpty())
        return;
    gDb.gSqlText = m_lastSearch;
    fillList(RunSql(m_lastSearch));
}

void frmCat_ArticulosCon::fillList(const db::Recordset &answer)
{
    // ColumnTexts gives one string list per record in listColumns order; the old rows go before
    // the new ones are added with the first selected.
    const std::vector<QStringList> rows = ColumnTexts(answer, listColumns);
    m_lvData->clear();
    m_lvData->addItemsSelectingFirst(rows);
}

void frmCat_ArticulosCon::onHeaderClicked(int column)
{
    // Code and description can become the sort column; the first click on the
    // current one reverses it. Any click turns sorting on, which later
    // searches keep.
    if (column == Codigo || column == Descripcion) {
        if (m_lvData->sortKey() == column) {
            m_lvData->setSortOrder(m_lvData->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder);
        } else {
            m_lvData->setSortKey(column);
            m_lvData->setSortOrder(Qt::AscendingOrder);
        }
    }
    m_lvData->setSorted(true);
}

int frmCat_ArticulosCon::currentRow() const
{
    // An empty list gives -1 whatever the view reports as selected, so callers test only for a
    // negative row.
    return m_lvData->count() > 0 ? m_lvData->selectedRow() : -1;
}

void frmCat_ArticulosCon::act(const Button &button)
{
    // For example Marcas has needsRow true, but with gStrucAP "1" it becomes false and the button
    // works on an empty list.
    const bool needsRow = button.needsRow && !(button.action == Action::Marcas && structure1());
    if (needsRow && currentRow() < 0)
        return;
    switch (button.action) {
    case Action::Nuevo:
        nuevo();
        break;
    case Action::Modificar:
        modificar();
        break;
    case Action::Eliminar:
        eliminar();
        break;
    case Action::Saldos:
        saldos();
        break;
    case Action::ForItem:
        openForItem(button);
        break;
    case Action::Marcas:
        if (structure1()) {
            // If frmCat_ArtMarcas is not registered, nothing opens and this window stays enabled.
            if (IsWindowRegistered(QStringLiteral("frmCat_ArtMarcas"))) {
                ui::Form &names = Window(QStringLiteral("frmCat_ArtMarcas"));
                setEnabled(false);
                names.showForm();
            }
        } else {
            openForItem(button);
        }
        break;
    case Action::Grid:
        openGrid();
        break;
    case Action::Salida:
        unload();
        break;
    }
}

void frmCat_ArticulosCon::nuevo()
{
    // The item window reads its mode and caller when it is built.
    gHand.gNewRecord = true;
    gHand.gArticuloDataCaller = this;
    setEnabled(false);
    // If showing the item window throws, this window is enabled again before the exception goes on
    // to the Guarded caller.
    try {
        ui::form<frmCat_ArticulosData>().showForm();
    } catch (...) {
        setEnabled(true);
        throw;
    }
}

void frmCat_ArticulosCon::modificar()
{
    // Checked here as well because item activation reaches this without act.
    const int row = currentRow();
    if (row < 0)
        return;
    setEnabled(false);
    gHand.gNewRecord = false;
    gHand.gArticuloDataCaller = this;
    try {
        auto &item = ui::form<frmCat_ArticulosData>();
        // The code is set before showForm; the item window reads the item by that code when it is
        // activated.
        item.IDArticulo()->setText(m_lvData->text(row));
        item.showForm();
    } catch (...) {
        setEnabled(true);
        throw;
    }
}

void frmCat_ArticulosCon::eliminar()
{
    // The item selected when the question is asked, whatever the list shows
    // once it is answered.
    const QString code = m_lvData->text(currentRow());
    if (!ui::AskYesNo(QStringLiteral("DESEA ELIMINAR EL REGISTRO SELECCIONADO"), QStringLiteral("ELIMINAR?")))
        return;
    // Option "S" with the code and user id; only an accepted write reruns the search, so the
    // deleted item leaves the list.
    gDb.gSqlText = QStringLiteral("EXEC vekSetArticulos @IDARTICULO=") + db::sqlText(code) +
                   QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario) + QStringLiteral(",@OPCION='S'");
    if (AcceptedWrite(RunSql(gDb.gSqlText)))
        repeatSearch();
}

void frmCat_ArticulosCon::saldos()
{
    // The stock report registers itself, with its preparation, by its layout
    // name; until it does, the button does nothing.
    const LayoutPreparation prepare = RegisteredLayoutPreparation(stockLayout);
    if (!prepare)
        return;
    const int row = currentRow();
    // The preparation gets the selected item's code and description, and the report is previewed.
    prepare({m_lvData->text(row), m_lvData->subItem(row, Descripcion)}).preview();
}

void frmCat_ArticulosCon::openForItem(const Button &button)
{
    // A window not yet part of the program opens nothing.
    const QString target = QLatin1String(button.target);
    if (!IsWindowRegistered(target))
        return;
    const int row = currentRow();
    const QString description = m_lvData->subItem(row, Descripcion);
    ui::Form &window = Window(target);
    // The labels are found in the target by the names in codeLabel and textLabel; with
    // withAdditional, additional code A1 and description X give "A1 - X".
    WindowControl<QLabel>(window, QLatin1String(button.codeLabel)).setText(m_lvData->text(row));
    WindowControl<QLabel>(window, QLatin1String(button.textLabel))
        .setText(button.withAdditional ? m_lvData->subItem(row, Adicional1) + QStringLiteral(" - ") + description
                                       : description);
    setEnabled(false);
    window.showForm();
}

void frmCat_ArticulosCon::openGrid()
{
    const QString target = QStringLiteral("frmCat_ArticulosGrid");
    if (!IsWindowRegistered(target))
        return;
    // The grid shows this list again when it closes, seeing Tag 1.
    ui::Form &grid = Window(target);
    // This window is hidden rather than disabled while the grid shows.
    hide();
    grid.setTag(QStringLiteral("1"));
    grid.showForm();
}

} // namespace qinv
