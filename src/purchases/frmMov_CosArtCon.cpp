/*
 * Runs the three-step search for a new receipt line. Enter in the text box searches items by part
 * of their code or description. Down, or a selection the user makes in the item list, loads that
 * item's presentations and lots. Enter walks from items to presentations to lots, and Escape steps
 * back one list; Escape in the text box re-enables the receipt window and unloads this one. Enter
 * on a lot fills the entry window's labels, disables this window and shows the entry, which later
 * reads itemCode, presentationId and lotId from here.
 */
#include "purchases/frmMov_CosArtCon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "purchases/frmMov_CosArtData.h"
#include "purchases/frmMov_CosData.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Shows a refusal as an information box titled ERROR; the focus stays where it was.
void refuseCosArtCon(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
}

// Returns the first column of the chosen row, or an empty string when the list is empty or nothing
// is chosen, so callers only test isEmpty.
QString selectedText(const ui::ListView *list)
{
    const int row = list->selectedRow();
    return list->count() == 0 || row < 0 ? QString() : list->text(row);
}

// Same as selectedText for another column; column 1 is the description in all three lists.
QString selectedSubItem(const ui::ListView *list, int column)
{
    const int row = list->selectedRow();
    return list->count() == 0 || row < 0 ? QString() : list->subItem(row, column);
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Into a list, onto its first row when none is chosen yet.
void enter(ui::ListView *list)
{
    if (list->count() > 0 && list->selectedRow() < 0)
        list->setSelectedRow(0);
    list->setFocus();
}

QLabel *heading(QBoxLayout *layout, const QString &text)
{
    auto *label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    return label;
}

} // namespace

frmMov_CosArtCon::frmMov_CosArtCon()
{
    setObjectName(QStringLiteral("frmMov_CosArtCon"));
    setCaption(QStringLiteral("Agregar artículos"));
    // No close button: the only way out is Escape, which goes back to the receipt window.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Ingrese una parte del codigo o de la descripcion del producto y presione [Enter]")));
    m_articulo = ui::addNamed<QLineEdit>(layout, "Articulo");
    m_articulo->setMaxLength(100);
    InstallUpperCase(m_articulo);
    InstallSelectOnFocus(m_articulo);
    // Enter, Escape and Down in the text box reach eventFilter before the box sees them.
    m_articulo->installEventFilter(this);

    m_lvArticulos = ui::addNamed<ui::ListView>(layout, "lvArticulos");
    m_lvArticulos->addColumn(QStringLiteral("Codigo"), 800);
    m_lvArticulos->addColumn(QStringLiteral("Descripcion"), 6000);
    heading(layout, QStringLiteral("PRESENTACIONES"));
    m_lvPresentaciones = ui::addNamed<ui::ListView>(layout, "lvPresentaciones");
    // Width 0 keeps the id column out of sight; it still holds the value presentationId returns.
    m_lvPresentaciones->addColumn(QStringLiteral("IdPresentacion"), 0);
    m_lvPresentaciones->addColumn(QStringLiteral("Descripcion"), 3000);
    m_lvPresentaciones->addColumn(QStringLiteral("Proveedor"), 3000);
    heading(layout, QStringLiteral("LOTES"));
    m_lvLotes = ui::addNamed<ui::ListView>(layout, "lvLotes");
    m_lvLotes->addColumn(QStringLiteral("IdLote"), 0);
    m_lvLotes->addColumn(QStringLiteral("Numero"), 3500);
    m_lvLotes->addColumn(QStringLiteral("F. Produccion"), 1500);
    m_lvLotes->addColumn(QStringLiteral("F. Vencimiento"), 1500);

    connect(m_lvArticulos, &ui::ListView::selectionChangedByUser, this, &frmMov_CosArtCon::loadItem);
    connect(m_lvArticulos, &ui::ListView::keyDown, this, &frmMov_CosArtCon::onItemKey);
    connect(m_lvPresentaciones, &ui::ListView::keyDown, this, &frmMov_CosArtCon::onPresentationKey);
    connect(m_lvLotes, &ui::ListView::keyDown, this, &frmMov_CosArtCon::onLotKey);
    // 8400 by 7200 twips, converted to pixels by ui::twips.
    resize(ui::twips(8400), ui::twips(7200));
}

QString frmMov_CosArtCon::itemCode() const
{
    return selectedText(m_lvArticulos);
}

QString frmMov_CosArtCon::presentationId() const
{
    return selectedText(m_lvPresentaciones);
}

QString frmMov_CosArtCon::lotId() const
{
    return selectedText(m_lvLotes);
}

void frmMov_CosArtCon::SearchArticulos()
{
    // A failed query is handled by Guarded and leaves the lists as they were, because the clearing
    // comes after the query.
    Guarded([this] {
        const std::vector<QStringList> rows = ColumnTexts(
            RunSql(QStringLiteral("Exec vekGetArticulos @OPCION='B', @CONSULTA=") + db::sqlText(m_articulo->text())),
            {QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION")});
        // A new search leaves nothing of the last item to choose.
        m_lvArticulos->clear();
        m_lvPresentaciones->clear();
        m_lvLotes->clear();
        m_lvArticulos->addItems(rows);
    });
}

// Called on a user's change of item and on Down from the text box, so both lower lists always
// follow the current item.
void frmMov_CosArtCon::loadItem()
{
    Guarded([this] {
        LoadPresentaciones();
        LoadLotes();
    });
}

void frmMov_CosArtCon::LoadPresentaciones()
{
    // With no item chosen the list is not cleared here; a new search has already emptied it.
    if (!itemCode().isEmpty()) {
        const std::vector<QStringList> rows = ColumnTexts(
            RunSql(QStringLiteral("Exec vekGetArticulos @OPCION='N', @IDARTICULO=") + db::sqlText(itemCode())),
            {QStringLiteral("IDPRESENTACION"), QStringLiteral("DESCRIPCION"), QStringLiteral("PROVEEDOR")});
        m_lvPresentaciones->clear();
        m_lvPresentaciones->addItems(rows);
    }
    // Autosizing would widen the hidden id column too, so its width is set back to 0 afterwards.
    AutoSizeListViewColumns(m_lvPresentaciones);
    // The id stays hidden.
    m_lvPresentaciones->setColumnWidthTwips(0, 0);
}

void frmMov_CosArtCon::LoadLotes()
{
    if (itemCode().isEmpty())
        return;
    // Each date column goes through FormatOr with the shown-date pattern and "N/A" as the fallback
    // text.
    db::Recordset rs = RunSql(QStringLiteral("Exec vekGetLotes @OPCION='E', @IDARTICULO=") + db::sqlText(itemCode()));
    std::vector<QStringList> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs[QStringLiteral("IDLOTE")].textOr(QString()),
                        rs[QStringLiteral("NUMERO_LOTE")].textOr(QString()),
                        FormatOr(rs[QStringLiteral("FECHA_PRODUCCION")].value(), format::patterns::ShownDate,
                                 QStringLiteral("N/A")),
                        FormatOr(rs[QStringLiteral("FECHA_VENCIMIENTO")].value(), format::patterns::ShownDate,
                                 QStringLiteral("N/A"))});
    // The list is cleared only after all rows are read, so a query that fails partway leaves the
    // old lots in place.
    m_lvLotes->clear();
    m_lvLotes->addItems(rows);
}

void frmMov_CosArtCon::handOver()
{
    // The three choices of this search, never of an earlier one.
    if (itemCode().isEmpty() || presentationId().isEmpty() || lotId().isEmpty())
        return;
    // The entry form shows the choices as labels only. It reads the ids back from this window when
    // it stores the line, so the three selections must not change meanwhile.
    auto &entry = ui::form<frmMov_CosArtData>();
    entry.IdArticulo()->setText(itemCode());
    entry.Descripcion()->setText(selectedSubItem(m_lvArticulos, 1));
    entry.Presentacion()->setText(selectedSubItem(m_lvPresentaciones, 1));
    entry.Lote()->setText(selectedSubItem(m_lvLotes, 1));
    // Disabled, not unloaded: the entry window still needs it loaded, and gives it back enabled on
    // Escape.
    setEnabled(false);
    entry.showForm();
}

void frmMov_CosArtCon::back()
{
    // The receipt window, when still open, is re-enabled and brought forward before this one goes
    // away.
    if (auto *document = ui::FormRegistry::find<frmMov_CosData>()) {
        document->setEnabled(true);
        ui::activate(document);
    }
    unload();
}

bool frmMov_CosArtCon::eventFilter(QObject *watched, QEvent *event)
{
    // Only a key event may be read as one.
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (watched != m_articulo || !keyEvent)
        return ui::Form::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Enter searches on the typed text and is consumed, so the box never sees it.
    if (event->type() == QEvent::KeyPress && isEnter(key)) {
        SearchArticulos();
        return true;
    }
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
        back();
        return true;
    }
    // Down is acted on at release. It puts the focus on the first item and loads that item's
    // presentations and lots directly, rather than waiting for a user selection.
    if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Down) {
        enter(m_lvArticulos);
        loadItem();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Only Enter and Escape are accepted in the item list; any other key returns without accept.
void frmMov_CosArtCon::onItemKey(QKeyEvent *event)
{
    if (isEnter(event)) {
        // Without presentations no line can be built, so after the message the focus stays on the
        // item list.
        if (m_lvPresentaciones->count() == 0)
            refuseCosArtCon(QStringLiteral("NO HAY PRESENTACIONES CREADAS PARA ESTE ARTICULO"));
        else
            enter(m_lvPresentaciones);
    } else if (event->key() == Qt::Key_Escape) {
        m_articulo->setFocus();
    } else {
        return;
    }
    event->accept();
}

void frmMov_CosArtCon::onPresentationKey(QKeyEvent *event)
{
    if (isEnter(event)) {
        // The same rule one step down: without lots, the focus stays on the presentations.
        if (m_lvLotes->count() == 0)
            refuseCosArtCon(QStringLiteral("NO HAY LOTES GENERADOS PARA ESTE ARTICULO"));
        else
            enter(m_lvLotes);
    } else if (event->key() == Qt::Key_Escape) {
        m_lvArticulos->setFocus();
    } else {
        return;
    }
    event->accept();
}

void frmMov_CosArtCon::onLotKey(QKeyEvent *event)
{
    // Enter on a lot is the last step; handOver does nothing unless an item, a presentation and a
    // lot are all chosen.
    if (isEnter(event))
        handOver();
    else if (event->key() == Qt::Key_Escape)
        m_lvPresentaciones->setFocus();
    else
        return;
    event->accept();
}

} // namespace qinv
