/*
 * Manages the equivalents and complements of item presentations in two windows that share one
 * stored procedure. The list window searches origin presentations into its upper grid. Each time
 * an origin row becomes current, it reloads the lower grid with that origin's related
 * presentations for the list type chosen in Administrar. Insert opens the add window, which runs
 * the same search into its own grid. Enter there writes a relation between the list window's
 * current origin and the chosen row, then asks the list window to reload. Adds and deletes both go
 * through writeRelation, and only a write the server takes is followed by GetComEq.
 */
#include "items/frmCat_ArticulosComEqCon.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "items/ItemForms.h"
#include "items/ItemRelations.h"
#include "lookups/ItemSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Both searches and the related list call this one procedure and are told apart only by the Opcion
// parameter.
const QString kProcedure = QStringLiteral("vekGetArticulosComEq");
const QString kInstruction = QStringLiteral("Escriba un termino de busqueda y presione Enter");

// Column 1, hidden, holds the presentation id of every add, delete and read.
const std::vector<GridColumn> &presentationColumns()
{
    // SetupGrid and FillGrid both take this one table, so the grid's columns and the fields read
    // into them stay in step; the static is built on the first call and shared by every grid.
    static const std::vector<GridColumn> columns = {
        {QString(), QStringLiteral("IdPresentacion"), true},
        {QStringLiteral("Codigo"), QStringLiteral("IdArticulo")},
        {QStringLiteral("Articulo"), QStringLiteral("Descripcion")},
        {QStringLiteral("Presentacion"), QStringLiteral("Presentacion")},
        {QStringLiteral("Marca"), QStringLiteral("Marca")},
        {QStringLiteral("Proveedor"), QStringLiteral("Proveedor")},
        {QStringLiteral("Barra"), QStringLiteral("EAN")},
    };
    return columns;
}

void setupPresentationGrid(ui::Grid *grid)
{
    SetupGrid(grid, presentationColumns());
    // Column 0 is set narrow and each later column starts at one common width before
    // autoSizeCols(1) runs.
    grid->setColWidthTwips(0, 195);
    for (int c = 1; c < grid->cols(); ++c)
        grid->setColWidthTwips(c, 1080);
    grid->autoSizeCols(1);
}

// Used wherever rows would belong to a search or an origin that is no longer current.
void emptyGrid(ui::Grid *grid)
{
    grid->clearRows();
    grid->autoSizeCols(1);
}

// The text the combo shows: its chosen row, or the saved choice it only shows.
QString shownText(const ui::KeyCombo *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
}

void showText(ui::KeyCombo *combo, const QString &text)
{
    // findText gives -1 when no row matches exactly, and setting index -1 leaves nothing chosen.
    // The text is then kept as placeholder so that shownText still returns it; a mode missing from
    // this combo's rows is shown but not selectable.
    const int row = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(row);
    if (row < 0)
        combo->setPlaceholderText(text);
}

// The search option of a search mode: by its first letter.
QString searchOption(const ui::KeyCombo *mode)
{
    // A mode starting with D gives option "02", with B gives "03"; any other letter, or an empty
    // combo whose letter is empty, falls through to "01".
    const QString letter = shownText(mode).left(1);
    if (letter == u'D')
        return QStringLiteral("02");
    if (letter == u'B')
        return QStringLiteral("03");
    return QStringLiteral("01");
}

// The typed call, on the connection of the operation.
void fillFromCall(ui::Grid *grid, const std::vector<db::ProcParam> &params)
{
    db::Recordset rows;
    {
        // The inner block limits DbScope to the procedure call; the grid is filled from rows after
        // it ends.
        DbScope connection;
        rows = gDb.gConnection->callProcedure(kProcedure, params);
    }
    FillGrid(grid, presentationColumns(), rows);
    grid->autoSizeCols(1);
}

void searchInto(ui::Grid *grid, const ui::KeyCombo *mode, const QLineEdit *text)
{
    // Opcion goes with size 2 and Consulta with size 200; both search boxes cap typed text at 100
    // characters, so the text always fits.
    fillFromCall(grid,
                 {{QStringLiteral("Opcion"), 2, searchOption(mode)}, {QStringLiteral("Consulta"), 200, text->text()}});
}

ui::Grid *addPresentationGrid(QVBoxLayout *layout, const char *name)
{
    auto *grid = ui::addNamed<ui::Grid>(layout, name);
    setupPresentationGrid(grid);
    return grid;
}

bool isKey(QEvent *event, int key)
{
    // Only KeyPress counts, so the release of the same key passes on untouched.
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == key;
}

void focusFirstRow(ui::Grid *grid)
{
    // A current row of 1 or more is kept; otherwise row 1, the first data row, is selected before
    // the grid takes focus.
    if (grid->row() < 1)
        SelectGridRow(grid, 1);
    grid->setFocus();
}

// The keys of a search box: Enter searches, Down enters the grid when it
// holds rows (`entered` runs when that makes its first row current). True
// when the key was one of them.
bool searchBoxKey(QEvent *event, ui::Grid *grid, const std::function<void()> &search,
                  const std::function<void()> &entered = {})
{
    if (isKey(event, Qt::Key_Return) || isKey(event, Qt::Key_Enter)) {
        // Enter is consumed even if the search fails, so it never also reaches the box's own
        // handling.
        Guarded(search);
        return true;
    }
    if (!isKey(event, Qt::Key_Down))
        return false;
    if (grid->dataRows() > 0) {
        // Read before focusFirstRow, which would make row 1 current; `entered` thus runs only when
        // no data row was current before Down.
        const bool chosen = grid->row() < 1;
        focusFirstRow(grid);
        if (chosen && entered)
            Guarded(entered);
    }
    // Down is consumed even over an empty grid, so the focus stays in the box.
    return true;
}

// "S" or "N": the answer to the question of both ways.
QString bothWays(const QString &question)
{
    // Any answer other than Yes gives "N".
    return ui::MsgBox(question, ui::Buttons::YesNo, QStringLiteral("Dos Vias?"), ui::Icon::Question) == ui::Answer::Yes
               ? QStringLiteral("S")
               : QStringLiteral("N");
}

// The write of one relation; false when the server refused it (shown).
bool writeRelation(const QString &opcion, const QString &origin, const QString &related, const QString &type,
                   const QString &dosVias)
{
    // The two presentation keys are taken from grid text with WholeKey and written as numbers; the
    // list type, the both-ways answer and the user id are written with sqlText.
    gDb.gSqlText = QStringLiteral("Exec vekSetArticulosComEq @Opcion='") + opcion + QStringLiteral("'") +
                   QStringLiteral(",@IdPresentacionO=") + db::sqlNum(WholeKey(origin)) +
                   QStringLiteral(",@IdPresentacionD=") + db::sqlNum(WholeKey(related)) +
                   QStringLiteral(",@TipoLista=") + db::sqlText(type) + QStringLiteral(",@DosVias=") +
                   db::sqlText(dosVias) + QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario);
    // Callers reload the related grid only when this returns true.
    return !items::RefusedAnswer(RunSql(gDb.gSqlText), QStringLiteral("ERROR"));
}

} // namespace

frmCat_ArticulosComEqCon::frmCat_ArticulosComEqCon()
{
    setObjectName(QStringLiteral("frmCat_ArticulosComEqCon"));
    setCaption(QStringLiteral("Equivalentes y Complementos"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    m_administrar = ui::addNamedRow<ui::KeyCombo>(top, QStringLiteral("Administrar:"), "Administrar");
    m_idCampoBusca = ui::addNamedRow<ui::KeyCombo>(top, QStringLiteral("Campo de Busqueda:"), "IdCampoBusca");
    m_consulta = ui::addNamedRow<QLineEdit>(top, kInstruction, "Consulta");
    m_consulta->setMaxLength(100);
    layout->addLayout(top);
    m_vsO = addPresentationGrid(layout, "vsO");
    m_lblCon = ui::addNamed<QLabel>(layout, "lblCon");
    QFont bold = m_lblCon->font();
    bold.setBold(true);
    m_lblCon->setFont(bold);
    m_vsD = addPresentationGrid(layout, "vsD");
    auto *hint = ui::addNamed<QLabel>(
        layout, "lblInstrucciones",
        QStringLiteral(
            "Para adicionar registros seleccione el Producto de Origen en el Recuadro superior y presione "
            "la tecla Insert, Para eliminar registros seleccione en el recuadro inferior y presione Delete"));
    hint->setWordWrap(true);
    // Focusing the window puts the cursor in the search box.
    setFocusProxy(m_consulta);

    InstallSelectOnFocus(m_consulta);
    // Enter and Down in the search box are handled by eventFilter through searchBoxKey.
    m_consulta->installEventFilter(this);
    // Escape returns to the search box, Enter moves to the related grid only when it has rows, and
    // Insert opens the add window only while an origin data row is current.
    connect(m_vsO, &ui::Grid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Escape) {
            m_consulta->setFocus();
        } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (m_vsD->dataRows() > 0)
                focusFirstRow(m_vsD);
        } else if (e->key() == Qt::Key_Insert) {
            if (HasCurrentDataRow(m_vsO))
                openAdd();
        } else {
            // Other keys return without accept, so the grid handles them as usual.
            return;
        }
        e->accept();
    });
    // A move to row 0, or one with no current data row, leaves the related grid as it is.
    connect(m_vsO, &ui::Grid::rowColChanged, this, [this](int row, int) {
        if (row >= 1 && HasCurrentDataRow(m_vsO))
            Guarded([this] { GetComEq(); });
    });
    // Escape returns to the origins; Delete removes the current related row only when one is
    // current.
    connect(m_vsD, &ui::Grid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Escape) {
            m_vsO->setFocus();
        } else if (e->key() == Qt::Key_Delete) {
            if (HasCurrentDataRow(m_vsD))
                deleteRelation();
        } else {
            return;
        }
        e->accept();
    });
    // activated is sent only for choices the user makes, so programmatic changes of the list never
    // reach listChosen.
    connect(m_administrar, &QComboBox::activated, this, [this] { listChosen(); });
    resize(ui::twips(11400), ui::twips(8200));
}

void frmCat_ArticulosComEqCon::onLoad()
{
    FillSearchModeCombo(m_idCampoBusca);
    m_administrar->clearRows();
    m_administrar->addJoinedRow(QStringLiteral("Equivalentes;E"));
    m_administrar->addJoinedRow(QStringLiteral("Complementos;C"));
    m_administrar->setCurrentIndex(0);
    // setCurrentIndex above does not send activated, so the label for the default list is set here
    // directly.
    m_lblCon->setText(m_administrar->currentText());
    emptyGrid(m_vsO);
    emptyGrid(m_vsD);
}

bool frmCat_ArticulosComEqCon::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the origins makes a row current: its list follows it.
    if (watched == m_consulta && searchBoxKey(
                                     event, m_vsO, [this] { search(); }, [this] { GetComEq(); }))
        return true;
    return ui::Form::eventFilter(watched, event);
}

QString frmCat_ArticulosComEqCon::listType() const
{
    // The first letter of the shown text: "E" for Equivalentes and "C" for Complementos, matching
    // the one-character TipoLV parameter.
    return m_administrar->currentText().left(1);
}

QString frmCat_ArticulosComEqCon::originKey() const
{
    return m_vsO->currentText(1);
}

void frmCat_ArticulosComEqCon::search()
{
    // The related rows belong to the old origin, so they are emptied before the origins are
    // replaced; they come back when an origin becomes current.
    emptyGrid(m_vsD);
    searchInto(m_vsO, m_idCampoBusca, m_consulta);
}

void frmCat_ArticulosComEqCon::GetComEq()
{
    // Opcion "04" with an empty Consulta asks for the related presentations; the origin key goes
    // as a 64-bit integer and the list type as one character.
    fillFromCall(m_vsD, {{QStringLiteral("Opcion"), 2, QStringLiteral("04")},
                         {QStringLiteral("Consulta"), 200, QString()},
                         db::ProcParam::int64(QStringLiteral("IdPresentacionO"), WholeKey(originKey())),
                         {QStringLiteral("TipoLista"), 1, listType()}});
}

void frmCat_ArticulosComEqCon::listChosen()
{
    m_lblCon->setText(m_administrar->currentText());
    // Emptied first, so that with no current origin the grid shows nothing rather than the other
    // list's rows.
    emptyGrid(m_vsD);
    if (HasCurrentDataRow(m_vsO))
        Guarded([this] { GetComEq(); });
}

void frmCat_ArticulosComEqCon::openAdd()
{
    // The list window is disabled while the add window is open, then enabled and focused when it
    // closes.
    ui::form<frmCat_ArticulosComEqNew>().showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmCat_ArticulosComEqCon::deleteRelation()
{
    // The pair selected when the questions are asked, whatever the grids show
    // once they are answered.
    const QString origin = originKey();
    const QString related = m_vsD->currentText(1);
    if (ui::MsgBox(QStringLiteral("Desea eliminar el registro seleccionado?"), ui::Buttons::YesNo,
                   QStringLiteral("Eliminar?"), ui::Icon::Question) != ui::Answer::Yes)
        return;
    // The both-ways question is asked only after a Yes to the delete.
    const QString dosVias = bothWays(QStringLiteral("Desea que la eliminacion sea de dos vias?"));
    Guarded([&] {
        // Option "02" deletes; a refused delete leaves the related grid unreloaded.
        if (writeRelation(QStringLiteral("02"), origin, related, listType(), dosVias))
            GetComEq();
    });
}

frmCat_ArticulosComEqNew::frmCat_ArticulosComEqNew()
{
    setObjectName(QStringLiteral("frmCat_ArticulosComEqNew"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    m_idCampoBusca = ui::addNamedRow<ui::KeyCombo>(top, QStringLiteral("Campo de Busqueda:"), "IdCampoBusca");
    m_consulta = ui::addNamedRow<QLineEdit>(top, kInstruction, "Consulta");
    m_consulta->setMaxLength(100);
    layout->addLayout(top);
    m_vsO = addPresentationGrid(layout, "vsO");
    ui::addNamed<QLabel>(layout, "lblInstrucciones",
                         QStringLiteral("Seleccione el Producto que desea adicionar y presione Enter"));
    setFocusProxy(m_consulta);

    InstallSelectOnFocus(m_consulta);
    m_consulta->installEventFilter(this);
    // Enter on a found row adds it when a data row is current; Escape goes back to the search box.
    connect(m_vsO, &ui::Grid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Escape) {
            m_consulta->setFocus();
        } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (HasCurrentDataRow(m_vsO))
                add();
        } else {
            return;
        }
        e->accept();
    });
    resize(ui::twips(10800), ui::twips(6000));
}

void frmCat_ArticulosComEqNew::onLoad()
{
    FillSearchModeCombo(m_idCampoBusca);
    // When the list window exists, this window starts with its search mode, even one not among its
    // own rows, and names the list being added to in its caption.
    if (auto *list = ui::FormRegistry::find<frmCat_ArticulosComEqCon>()) {
        showText(m_idCampoBusca, shownText(list->IdCampoBusca()));
        setCaption(QStringLiteral("Adicionar ") + list->Administrar()->currentText());
    }
    emptyGrid(m_vsO);
}

bool frmCat_ArticulosComEqNew::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_consulta) {
        if (searchBoxKey(event, m_vsO, [this] { search(); }))
            return true;
        // searchBoxKey does not take Escape, so Escape in the search box reaches this check and
        // closes the add window.
        if (isKey(event, Qt::Key_Escape)) {
            unload();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCat_ArticulosComEqNew::search()
{
    searchInto(m_vsO, m_idCampoBusca, m_consulta);
}

void frmCat_ArticulosComEqNew::add()
{
    auto *list = ui::FormRegistry::find<frmCat_ArticulosComEqCon>();
    // Without the list window there is no origin or list type to relate to, so nothing is written.
    if (!list)
        return;
    const QString dosVias = bothWays(QStringLiteral("Desea que el ingreso sea de dos vias?"));
    // A refused add keeps this window open for another choice.
    bool added = false;
    Guarded([&] {
        if (!writeRelation(QStringLiteral("01"), list->originKey(), m_vsO->currentText(1), list->listType(), dosVias))
            return;
        added = true;
        // The list window's related grid is reloaded before this window closes.
        list->GetComEq();
    });
    if (added)
        unload();
}

} // namespace qinv
