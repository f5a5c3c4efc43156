/*
 * Walks from a searched item to its presentations and then to one presentation's stock per
 * warehouse, all by keyboard. The search box's event filter runs searchArticulos on Enter, closes
 * on Esc and hands focus to the item list on Down. Each list's keyDown handler loads the next list
 * on Enter and moves focus back on Esc. Every reload and every user change of selection empties
 * the lists below it, so a lower list never shows rows of an item or presentation no longer
 * chosen. Closing shows frmMenu again when it is open.
 */
#include "lots/frmMov_CorreccionLotes.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Shown word-wrapped beneath the four lists.
const QString kInstruccion = QStringLiteral(
    "** Escriba el texto a buscar y presione Enter; con la flecha abajo pase a la lista. Enter en una lista "
    "consulta la siguiente y Esc regresa a la anterior. Enter en el detalle por lote corrige el lote "
    "seleccionado.");

// A heading over a list, in the window's dark blue.
QLabel *heading(QGridLayout *grid, const QString &text, int row, int col)
{
    auto *label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Bold navy text, the same colour the hint below the lists uses.
    label->setStyleSheet(QStringLiteral("color: #000080;"));
    grid->addWidget(label, row, col);
    return label;
}

// The row the list acts on: the selected one; the first when none is.
int actingRow(const ui::ListView *list)
{
    // For example, with three rows and none selected the first row acts (0); with an empty list
    // the result is -1.
    const int row = list->selectedRow();
    return row >= 0 ? row : (list->count() > 0 ? 0 : -1);
}

void fill(ui::ListView *list, const std::vector<QStringList> &rows)
{
    // Clearing first makes every load a replacement rather than an append.
    list->clear();
    list->addItemsSelectingFirst(rows);
}

} // namespace

frmMov_CorreccionLotes::frmMov_CorreccionLotes()
{
    setObjectName(QStringLiteral("frmMov_CorreccionLotes"));
    setCaption(QStringLiteral("Correccion de Lotes"));

    auto *layout = new QVBoxLayout(this);
    m_consulta = ui::addNamed<QLineEdit>(layout, "Consulta");
    auto *grid = new QGridLayout;
    heading(grid, QStringLiteral("ARTICULO"), 0, 0);
    heading(grid, QStringLiteral("PRESENTACION"), 0, 1);
    m_lvArticulos = ui::named<ui::ListView>("lvArticulos");
    m_lvArticulos->addColumn(QStringLiteral("Codigo"), 1400);
    m_lvArticulos->addColumn(QStringLiteral("Descripcion"), 4200);
    grid->addWidget(m_lvArticulos, 1, 0);
    m_lvPresentaciones = ui::named<ui::ListView>("lvPresentaciones");
    m_lvPresentaciones->addColumn(QStringLiteral("IdPresentacion"), 1400);
    m_lvPresentaciones->addColumn(QStringLiteral("Descripcion"), 4200);
    grid->addWidget(m_lvPresentaciones, 1, 1);
    heading(grid, QStringLiteral("EXISTENCIA POR BODEGA"), 2, 0);
    heading(grid, QStringLiteral("DETALLE POR LOTE"), 2, 1);
    m_lvBodegas = ui::named<ui::ListView>("lvBodegas");
    // The untitled first column carries the warehouse id; name, stock and reserve follow.
    m_lvBodegas->addColumn(QString(), 700);
    m_lvBodegas->addColumn(QStringLiteral("Bodega"), 2600);
    m_lvBodegas->addColumn(QStringLiteral("Existencia"), 1200, Qt::AlignRight);
    m_lvBodegas->addColumn(QStringLiteral("Reservado"), 1200, Qt::AlignRight);
    grid->addWidget(m_lvBodegas, 3, 0);
    m_lvLotes = ui::named<ui::ListView>("lvLotes");
    m_lvLotes->addColumn(QStringLiteral("IdLote"), 800);
    m_lvLotes->addColumn(QStringLiteral("Numero de Lote"), 1400);
    m_lvLotes->addColumn(QStringLiteral("F/Produccion"), 1250);
    m_lvLotes->addColumn(QStringLiteral("F/Vencimiento"), 1400);
    m_lvLotes->addColumn(QStringLiteral("Existencia"), 1000, Qt::AlignRight);
    grid->addWidget(m_lvLotes, 3, 1);
    // Stretch factor 1 gives the lists the window's extra height.
    layout->addLayout(grid, 1);
    auto *hint = ui::addNamed<QLabel>(layout, "Label5", kInstruccion);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #000080;"));
    resize(ui::twips(13200), ui::twips(7800));

    InstallUpperCase(m_consulta);
    InstallSelectOnFocus(m_consulta);
    m_consulta->installEventFilter(this);
    connect(m_lvArticulos, &ui::ListView::keyDown, this, &frmMov_CorreccionLotes::articulosKey);
    connect(m_lvPresentaciones, &ui::ListView::keyDown, this, &frmMov_CorreccionLotes::presentacionesKey);
    // Only Esc is handled here: it returns focus to the presentations and leaves the stock list as
    // it is; other keys are not accepted.
    connect(m_lvBodegas, &ui::ListView::keyDown, this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Escape) {
            m_lvPresentaciones->setFocus();
            event->accept();
        }
    });
    // A user's new item choice voids its presentations, stock and lots.
    connect(m_lvArticulos, &ui::ListView::selectionChangedByUser, this, [this] {
        for (ui::ListView *below : {m_lvPresentaciones, m_lvBodegas, m_lvLotes})
            below->clear();
    });
    // A new presentation keeps the item list but voids stock and lots.
    connect(m_lvPresentaciones, &ui::ListView::selectionChangedByUser, this, [this] {
        m_lvLotes->clear();
        m_lvBodegas->clear();
    });
}

bool frmMov_CorreccionLotes::eventFilter(QObject *watched, QEvent *event)
{
    // Only a key event may be read as one.
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // Only key events on the search box are handled here; everything else goes to the base filter.
    if (watched == m_consulta && keyEvent) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress && isEnterKey(key)) {
            Guarded([this] { searchArticulos(); });
            return true;
        }
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
            unload();
            return true;
        }
        // The list takes the focus when the key comes up, as it always has.
        if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Down) {
            m_lvArticulos->setFocus();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmMov_CorreccionLotes::articulosKey(QKeyEvent *event)
{
    if (isEnterKey(event)) {
        event->accept();
        m_lvLotes->clear();
        m_lvBodegas->clear();
        // Presentations load only when there are items, yet focus moves to the presentation list
        // either way.
        if (m_lvArticulos->count() > 0)
            Guarded([this] { loadPresentaciones(); });
        m_lvPresentaciones->setFocus();
    } else if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_consulta->setFocus();
    }
}

void frmMov_CorreccionLotes::presentacionesKey(QKeyEvent *event)
{
    if (isEnterKey(event)) {
        event->accept();
        m_lvBodegas->clear();
        // Unlike the item step, focus moves on only when loadExistencias finds stock, since that
        // method sets the focus itself.
        if (m_lvPresentaciones->count() > 0)
            Guarded([this] { loadExistencias(); });
    } else if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_lvArticulos->setFocus();
    }
}

void frmMov_CorreccionLotes::searchArticulos()
{
    // Option Q searches items by the box's text; the two columns go to the item list.
    const db::Recordset rs =
        RunSql(QStringLiteral("Exec vekGetArticulos @OPCION='Q', @CONSULTA=") + db::sqlText(m_consulta->text()));
    fill(m_lvArticulos, ColumnTexts(rs, {QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION")}));
    // A new search voids every list below the items.
    for (ui::ListView *below : {m_lvPresentaciones, m_lvBodegas, m_lvLotes})
        below->clear();
}

void frmMov_CorreccionLotes::loadPresentaciones()
{
    // The presentations are read for the acting item row, with option R.
    const int row = actingRow(m_lvArticulos);
    m_lvPresentaciones->clear();
    const db::Recordset rs = RunSql(QStringLiteral("Exec vekGetArticulos @OPCION='R', @IDARTICULO=") +
                                    db::sqlText(m_lvArticulos->text(row)));
    fill(m_lvPresentaciones, ColumnTexts(rs, {QStringLiteral("IDPRESENTACION"), QStringLiteral("DESCRIPCION")}));
}

void frmMov_CorreccionLotes::loadExistencias()
{
    const int row = actingRow(m_lvPresentaciones);
    // Option O reads the stock of the presentation whose id is taken, as a bare integer, from the
    // acting row.
    const db::Recordset rs =
        RunSql(QStringLiteral("Exec vekGetLotes @IDPRESENTACION=") +
               consultas::bareInteger(m_lvPresentaciones->text(row)) + QStringLiteral(", @OPCION='O'"));
    // When reached by Enter, the stock list was already cleared, so with no stock it stays empty
    // and focus stays on the presentations.
    if (rs.recordCount() == 0) {
        ui::MsgBox(QStringLiteral("NO HAY EXISTENCIA DEL PRODUCTO SELECCIONADO"), ui::Buttons::Ok, QString(),
                   ui::Icon::Information);
        return;
    }
    std::vector<QStringList> rows = ColumnTexts(rs, {QStringLiteral("IDBODEGA"), QStringLiteral("NOMBRE"),
                                                     QStringLiteral("CANTIDAD"), QStringLiteral("RESERVADO")});
    // Quantity and reserve are rewritten from the raw values, pairing each list row with the
    // record of the same index; for example 1234.5 shows as 1,234.50.
    const int cantidad = rs.requiredColumn(QStringLiteral("CANTIDAD"));
    const int reservado = rs.requiredColumn(QStringLiteral("RESERVADO"));
    for (size_t r = 0; r < rows.size(); ++r) {
        const QVariantList &values = rs.rows()[r];
        rows[r][2] = format::VbFormat(values.value(cantidad), QStringLiteral("##,##0.00"));
        rows[r][3] = format::VbFormat(values.value(reservado), QStringLiteral("##,##0.00"));
    }
    fill(m_lvBodegas, rows);
    // Focus moves to the stock list only once it has rows.
    m_lvBodegas->setFocus();
}

void frmMov_CorreccionLotes::onUnload()
{
    // Closing brings the menu window back if it is open.
    if (ui::Form *menu = FindOpenWindow(QStringLiteral("frmMenu")))
        menu->show();
}

} // namespace qinv
