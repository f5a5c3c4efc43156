/*
 * A two-step pick. A search from cConsulta fills lvCab with items, and the selected item fills
 * lvDet with its presentations for gOther.gTipoBodega. Enter in lvDet writes the choice into the
 * gHand pick controls and unloads the window. Keys in the search box are handled in eventFilter;
 * keys in the lists come through their keyDown signals. Each lookup reads its whole answer through
 * listRows before any list is cleared, so a query that fails inside Guarded leaves both lists as
 * they were.
 */
#include "lookups/frmCon_Articulos.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// The item text (a key: a Null is an error) and the first sub-item of every
// row, read before a list is touched, so that a bad answer leaves it as it was.
std::vector<QStringList> listRows(const db::Recordset &answer, const QString &textField, const QString &subField)
{
    std::vector<QStringList> rows;
    if (answer.recordCount() == 0)
        return rows;
    // The columns are looked up only after the empty check, so an empty answer yields no rows even
    // when it lacks these columns.
    const int text = answer.requiredColumn(textField);
    const int sub = answer.requiredColumn(subField);
    rows.reserve(size_t(answer.recordCount()));
    for (const QVariantList &row : answer.rows())
        rows.push_back(
            {db::Field(textField, row.value(text)).toText(), db::Field(subField, row.value(sub)).textOr(QString())});
    return rows;
}

} // namespace

frmCon_Articulos::frmCon_Articulos()
{
    setObjectName(QStringLiteral("frmCon_Articulos"));
    setCaption(QStringLiteral("Consulta de Articulos"));
    auto *layout = new QVBoxLayout(this);
    m_cConsulta = ui::addNamed<QLineEdit>(layout, "cConsulta");
    InstallUpperCase(m_cConsulta);
    m_lvCab = ui::addNamed<ui::ListView>(layout, "lvCab");
    m_lvCab->addColumn(QStringLiteral("CODIGO"), 1800);
    m_lvCab->addColumn(QStringLiteral("DESCRIPCION"), 6000);
    m_lvCab->header()->setStretchLastSection(true);
    m_Label1 = ui::addNamed<QLabel>(layout, "Label1");
    m_Label1->setText(QStringLiteral("PRESENTACIONES"));
    m_lvDet = ui::addNamed<ui::ListView>(layout, "lvDet");
    // The presentation id travels in a column of no width and no heading.
    m_lvDet->addColumn(QString(), 0);
    m_lvDet->addColumn(QStringLiteral("PRESENTACION"), 6000);
    m_lvDet->header()->setStretchLastSection(true);
    // A minimum section size of zero lets the next line shrink column 0 all the way to no width,
    // keeping the id out of sight.
    m_lvDet->header()->setMinimumSectionSize(0);
    m_lvDet->setColumnWidth(0, 0);
    layout->setStretchFactor(m_lvCab, 3);
    layout->setStretchFactor(m_lvDet, 2);
    // Focus given to the window goes to the search box.
    setFocusProxy(m_cConsulta);
    resize(ui::twips(8400), ui::twips(7200));

    m_cConsulta->installEventFilter(this);
    ui::OnEnterFromSibling(m_lvCab, [this] { onItemSelected(); });
    connect(m_lvCab, &ui::ListView::selectionChangedByUser, this, &frmCon_Articulos::onItemSelected);
    connect(m_lvCab, &ui::ListView::keyDown, this, &frmCon_Articulos::onItemKeyDown);
    connect(m_lvCab, &ui::ListView::headerClicked, this, &frmCon_Articulos::onHeaderClicked);
    connect(m_lvDet, &ui::ListView::keyDown, this, &frmCon_Articulos::onPresentationKeyDown);
}

void frmCon_Articulos::findArticulos()
{
    Guarded([this] {
        // Spaced as the server has always received it.
        const QString sql =
            QStringLiteral("EXEC vekGetArticulos @OPCION = 'B', @CONSULTA=") + db::sqlText(m_cConsulta->text());
        const std::vector<QStringList> rows =
            listRows(RunSql(sql), QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION"));
        // Both lists are cleared only after listRows has succeeded. lvDet is emptied as well,
        // because its presentations belonged to the previous item.
        m_lvCab->clear();
        m_lvDet->clear();
        m_lvCab->addItemsSelectingFirst(rows);
    });
}

void frmCon_Articulos::findPresentaciones(const QString &idArticulo)
{
    Guarded([this, &idArticulo] {
        const QString sql = QStringLiteral("EXEC vekGetArticulos @OPCION = 'K', @IDARTICULO=") +
                            db::sqlText(idArticulo) + QStringLiteral(", @TIPOBODEGA=") +
                            db::sqlText(gOther.gTipoBodega);
        const std::vector<QStringList> rows =
            listRows(RunSql(sql), QStringLiteral("IDPRESENTACION"), QStringLiteral("DESCRIPCION"));
        // lvCab is left alone, so the item that led here stays selected.
        m_lvDet->clear();
        m_lvDet->addItemsSelectingFirst(rows);
    });
}

void frmCon_Articulos::onItemSelected()
{
    const int row = m_lvCab->selectedRow();
    // Nothing is read when lvCab is empty or has no selected row, that is when selectedRow is
    // below zero.
    if (m_lvCab->count() > 0 && row >= 0)
        findPresentaciones(m_lvCab->text(row));
}

// Only the keys choose here: a double-click in either list does nothing.
void frmCon_Articulos::onItemKeyDown(QKeyEvent *event)
{
    if (isEnterKey(event)) {
        event->accept();
        // With no presentations listed, Enter leaves the focus in lvCab.
        if (m_lvDet->count() > 0)
            m_lvDet->setFocus();
    } else if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_cConsulta->setFocus();
        // The text is selected, so typing replaces the previous search.
        m_cConsulta->selectAll();
    }
}

void frmCon_Articulos::onPresentationKeyDown(QKeyEvent *event)
{
    if (isEnterKey(event)) {
        event->accept();
        returnChoice();
    } else if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_lvCab->setFocus();
    }
}

// The sort key alone decides: a list still in the server's order already has
// the code as its key, so the first click on CODIGO reverses the direction.
void frmCon_Articulos::onHeaderClicked(int, const QString &title)
{
    // Maps the header title to a column: CODIGO gives 0, DESCRIPCION gives 1 and any other title
    // gives -1. With -1 neither the key nor the order changes, but sorting is still turned on
    // below.
    const int column = title == QLatin1String("CODIGO") ? 0 : title == QLatin1String("DESCRIPCION") ? 1 : -1;
    if (column >= 0) {
        // Example: with key 1, a click on CODIGO sets key 0 ascending; a second click on CODIGO
        // flips it to descending.
        if (m_lvCab->sortKey() != column) {
            m_lvCab->setSortKey(column);
            m_lvCab->setSortOrder(Qt::AscendingOrder);
        } else {
            m_lvCab->setSortOrder(m_lvCab->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder);
        }
    }
    m_lvCab->setSorted(true);
}

void frmCon_Articulos::returnChoice()
{
    const int item = m_lvCab->selectedRow();
    const int presentation = m_lvDet->selectedRow();
    // An item and a presentation must both be selected; otherwise nothing is written and the
    // window stays open.
    if (item < 0 || presentation < 0)
        return;
    // Column 1 of lvCab is the description, so gPickCodeBox gets the code and gPickTextBox gets
    // the description.
    setControlValue(gHand.gPickCodeBox, m_lvCab->text(item));
    setControlValue(gHand.gPickTextBox, m_lvCab->subItem(item, 1));
    // gPickComboBox is optional: when it is null, the presentation is not written and only the two
    // boxes are filled.
    if (QComboBox *combo = gHand.gPickComboBox.data()) {
        // Example: id 42 and description CAJA give PadText's seven-character form of 42 followed
        // by " - CAJA".
        const QString text = PadText(m_lvDet->text(presentation), 7, QStringLiteral("I")) + QStringLiteral(" - ") +
                             m_lvDet->subItem(presentation, 1);
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            // A drop-down list shows only its own rows: the chosen presentation
            // becomes one when the list does not hold it yet.
            int row = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (row < 0) {
                combo->addItem(text);
                row = combo->count() - 1;
            }
            combo->setCurrentIndex(row);
        }
    }
    unload();
}

void frmCon_Articulos::onUnload()
{
    // Only the caller is enabled here; focus is not moved back to it.
    if (QWidget *caller = gHand.gCallerForm.data())
        caller->setEnabled(true);
}

bool frmCon_Articulos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cConsulta) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Enter and Esc are consumed on key press, so the line edit never receives them.
            if (isEnterKey(key)) {
                findArticulos();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                unload();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_lvCab->count() > 0) {
                m_lvCab->setFocus();
                return true;
            }
        }
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace qinv
