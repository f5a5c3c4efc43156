/*
 * Lets the user pick a family, then one of its subfamilies, from two side-by-side grids, and turns
 * that pair into a new item code. Each activation refills the families from the server, selects
 * the first one and lists its subfamilies. Moving the family row refills the subfamilies. Keys
 * arrive through the grids' keyDown signals. Enter on a subfamily fetches the next code and writes
 * it, with both keys, into the item window. The event filter tints whichever grid has focus, and
 * unloading hands activation back to the item window unless that window is closing too.
 */
#include "items/frmCat_ArticulosSFam.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include "items/ItemForms.h"
#include "items/frmCat_ArticulosData.h"
#include "lookups/ItemSearch.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

const std::vector<GridColumn> familyColumns{
    {QStringLiteral("IdFamilia"), QStringLiteral("IdFamilia"), true, {}, {}, {}, true},
    {QStringLiteral("Codigo"), QStringLiteral("FamiliaID")},
    {QStringLiteral("Familia"), QStringLiteral("Descripcion")},
};
const std::vector<GridColumn> subFamilyColumns{
    {QStringLiteral("IdSubFamilia"), QStringLiteral("IdSubFamilia"), true, {}, {}, {}, true},
    {QStringLiteral("Codigo"), QStringLiteral("SubFamiliaID")},
    {QStringLiteral("Sub Familia"), QStringLiteral("Descripcion")},
};
// The one column index read as the key from both grids. Both column lists must keep their key at
// this position.
constexpr int keyColumn = 1;

// Return comes from the main keyboard and Enter from the keypad. Both count the same.
bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Changes only the Base colour on a copy of the palette and puts the copy back. It is used for the
// white resting state and the pale yellow focus tint.
void paintGrid(ui::Grid *grid, const QColor &color)
{
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, color);
    grid->setPalette(palette);
}

} // namespace

frmCat_ArticulosSFam::frmCat_ArticulosSFam()
{
    setObjectName(QStringLiteral("frmCat_ArticulosSFam"));
    setCaption(QStringLiteral("Seleccione una Familia y Una Sub Familia"));
    auto *layout = new QHBoxLayout(this);
    m_vsFamilias = ui::addNamed<ui::Grid>(layout, "vsFamilias");
    m_vsSubFamilias = ui::addNamed<ui::Grid>(layout, "vsSubFamilias");
    SetupGrid(m_vsFamilias, familyColumns);
    SetupGrid(m_vsSubFamilias, subFamilyColumns);
    // Both grids start white and send their events through eventFilter, which repaints them as
    // focus comes and goes.
    for (ui::Grid *grid : {m_vsFamilias, m_vsSubFamilias}) {
        paintGrid(grid, Qt::white);
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->installEventFilter(this);
    }
    // Going to the subfamilies starts at the first; the window getting its
    // keys back there keeps the row the user was on.
    ui::OnEnterFromSibling(m_vsSubFamilias, [this] {
        if (m_vsSubFamilias->dataRows() >= 1)
            SelectGridRow(m_vsSubFamilias, 1);
    });
    connect(m_vsFamilias, &ui::Grid::keyDown, this, &frmCat_ArticulosSFam::onFamilyKey);
    connect(m_vsSubFamilias, &ui::Grid::keyDown, this, &frmCat_ArticulosSFam::onSubFamilyKey);
    // Row 0 is skipped, since data rows start at 1 here (SelectGridRow uses 1 for the first). An
    // empty family grid has no key to look up.
    connect(m_vsFamilias, &ui::Grid::rowColChanged, this, [this](int row, int) {
        if (row > 0 && m_vsFamilias->dataRows() >= 1)
            Guarded([&] { fillSubFamilias(row); });
    });
    resize(ui::twips(10000), ui::twips(5200));
}

void frmCat_ArticulosSFam::onActivate()
{
    // Runs on every activation, so coming back to this window lists the families again and starts
    // over at the first family.
    Guarded([this] { fillFamilias(); });
}

void frmCat_ArticulosSFam::fillFamilias()
{
    gDb.gSqlText = QStringLiteral("Exec vekGetFamilias @Opcion='02'");
    FillGrid(m_vsFamilias, familyColumns, RunSql(gDb.gSqlText));
    m_vsFamilias->autoSizeCols(1);
    // With no families, the subfamily grid is emptied so it doesn't keep rows of a family that is
    // no longer listed.
    if (m_vsFamilias->dataRows() < 1) {
        m_vsSubFamilias->clearRows();
        return;
    }
    m_vsFamilias->setFocus();
    SelectGridRow(m_vsFamilias, 1);
    fillSubFamilias(1);
}

void frmCat_ArticulosSFam::fillSubFamilias(int familyRow)
{
    // The grid text is turned into a whole number. For example, a key column that reads "12" is
    // sent as @IdFamilia=12.
    const qint64 family = WholeKey(m_vsFamilias->text(familyRow, keyColumn));
    gDb.gSqlText = QStringLiteral("Exec vekGetFamilias @Opcion='03', @IdFamilia=") + db::sqlNum(family);
    FillGrid(m_vsSubFamilias, subFamilyColumns, RunSql(gDb.gSqlText));
    m_vsSubFamilias->autoSizeCols(1);
}

bool frmCat_ArticulosSFam::eventFilter(QObject *watched, QEvent *event)
{
    auto *grid = qobject_cast<ui::Grid *>(watched);
    if (grid && event->type() == QEvent::FocusIn) {
        paintGrid(grid, QColor(255, 255, 192));
    } else if (grid && event->type() == QEvent::FocusOut) {
        paintGrid(grid, Qt::white);
    }
    // The tint never consumes the event; the base filter still decides its fate.
    return ui::Form::eventFilter(watched, event);
}

void frmCat_ArticulosSFam::onFamilyKey(QKeyEvent *event)
{
    // Enter only moves focus, and the first-subfamily selection happens in OnEnterFromSibling. Esc
    // closes the window without writing anything.
    if (isEnter(event)) {
        event->accept();
        m_vsSubFamilias->setFocus();
    } else if (event->key() == Qt::Key_Escape) {
        event->accept();
        unload();
    }
}

void frmCat_ArticulosSFam::onSubFamilyKey(QKeyEvent *event)
{
    if (isEnter(event)) {
        event->accept();
        // Both grids need a current data row, because chooseSubFamilia reads the key of each.
        if (HasCurrentDataRow(m_vsSubFamilias) && HasCurrentDataRow(m_vsFamilias))
            Guarded([this] { chooseSubFamilia(); });
    } else if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_vsFamilias->setFocus();
    }
}

void frmCat_ArticulosSFam::chooseSubFamilia()
{
    const QString family = m_vsFamilias->text(m_vsFamilias->row(), keyColumn);
    const QString subFamily = m_vsSubFamilias->text(m_vsSubFamilias->row(), keyColumn);
    gDb.gSqlText = QStringLiteral("Exec vekGetArticulos @Opcion='34', @IdFamilia=") + db::sqlNum(WholeKey(family)) +
                   QStringLiteral(" ,@IdSubFamilia=") + db::sqlNum(WholeKey(subFamily));
    const db::Recordset answer = RunSql(gDb.gSqlText);
    // An empty answer and a null Correlativo both count as "no code". The window then stays open
    // for another choice.
    if (answer.recordCount() < 1 || answer[QStringLiteral("Correlativo")].isNull()) {
        ShowError(QStringLiteral("NO SE OBTUVO UN CODIGO PARA LA FAMILIA Y SUB FAMILIA SELECCIONADAS"));
        return;
    }
    const QString code = answer[QStringLiteral("Correlativo")].toText();
    // The item window may have closed meanwhile: then there is nothing to fill.
    auto *item = ui::FormRegistry::find<frmCat_ArticulosData>();
    if (item) {
        // Family and subfamily are written as the grid text, not as the parsed numbers sent to the
        // server.
        item->IDArticulo()->setText(code);
        item->IdFamilia()->setText(family);
        item->IdSubFamilia()->setText(subFamily);
    }
    unload();
}

void frmCat_ArticulosSFam::onUnload()
{
    auto *item = ui::FormRegistry::find<frmCat_ArticulosData>();
    // Closing by any path returns the user to the item window, except when that window is itself
    // unloading.
    if (item && !item->isUnloading())
        ui::activate(item);
}

} // namespace qinv
