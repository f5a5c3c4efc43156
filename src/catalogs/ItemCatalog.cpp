/*
 * Links an item-bound list to its edit window through the window's name and the names of its
 * controls. The list sets the hand-over values, fills the edit window's boxes and labels, then
 * shows it. The edit window builds the item row, the code box and Descripcion, and writes both
 * statements for vekSetArticulos. The item's key travels from the list's IDARTICULO label to the
 * edit window's IDARTICULOSRC label, and from there into each statement.
 */
#include "catalogs/ItemCatalog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "catalogs/CatalogAnswers.h"
#include "catalogs/HeaderRow.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Used on unload to find the item list by its window name.
const QString itemListWindow = QStringLiteral("frmCat_ArticulosCon");

// "Artículo:" and the item's code and description, as both windows show them.
QHBoxLayout *itemRow(QLabel **code, const char *codeName, QLabel **description, const char *descriptionName)
{
    return HeaderRow(QStringLiteral("Artículo:"), {{code, codeName}, {description, descriptionName}});
}

} // namespace

ItemCatalogList::ItemCatalogList(const Design &design, const QString &editWindow, const QString &codeBox)
    : CatalogList(design), m_editWindow(editWindow), m_codeBox(codeBox)
{
    headerLayout()->addLayout(itemRow(&m_IDARTICULO, "IDARTICULO", &m_DESCRIPCION, "DESCRIPCION"));
}

void ItemCatalogList::openNew()
{
    // "Auto.." is the placeholder for a new record's code, the same one clearForAnother sets.
    openEdit(true, QStringLiteral("Auto.."), QString());
}

void ItemCatalogList::openSelected(int row)
{
    // This relies on the catalog's column 0 holding the code and column 1 the description.
    openEdit(false, list()->text(row), list()->subItem(row, 1));
}

void ItemCatalogList::openEdit(bool newRecord, const QString &code, const QString &description)
{
    // The list is disabled before the window is reached; the edit window enables it again when it
    // closes.
    handOver(newRecord, true);
    try {
        ui::Form &edit = Window(m_editWindow);
        WindowControl<QLineEdit>(edit, m_codeBox).setText(code);
        WindowControl<QLineEdit>(edit, QStringLiteral("Descripcion")).setText(description);
        WindowControl<QLabel>(edit, QStringLiteral("IDARTICULOSRC")).setText(m_IDARTICULO->text());
        WindowControl<QLabel>(edit, QStringLiteral("DescripcionSrc")).setText(m_DESCRIPCION->text());
        // Every control is filled before the window is shown.
        edit.showForm();
    } catch (...) {
        // No edit window will give this list back: it stays usable.
        setEnabled(true);
        // The failure is rethrown so that the Guarded call around openNew or openSelected shows
        // it.
        throw;
    }
}

void ItemCatalogList::onUnload()
{
    // FindOpenWindow gives null when the item list is not open, and then nothing is done.
    if (ui::Form *items = FindOpenWindow(itemListWindow))
        items->setEnabled(true);
}

ItemCatalogEdit::ItemCatalogEdit(const Design &design, const char *codeBox, const Statements &statements)
    : CatalogEdit(design), m_statements(statements)
{
    auto *item = new QWidget;
    auto *itemLayout = itemRow(&m_IDARTICULOSRC, "IDARTICULOSRC", &m_DescripcionSrc, "DescripcionSrc");
    itemLayout->setContentsMargins(0, 0, 0, 0);
    item->setLayout(itemLayout);
    // Index 0 puts the item row at the top of the body, ahead of anything the body already holds.
    bodyLayout()->insertWidget(0, item);
    m_code = addCodeBox(QStringLiteral("CODIGO:"), codeBox);
    m_Descripcion = addBox(QStringLiteral("DESCRIPCION:"), "Descripcion", 50);
    InstallUpperCase(m_Descripcion);
    setDescriptionBox(m_Descripcion);
    closeOnEsc(m_Descripcion);
}

QString ItemCatalogEdit::insertStatement()
{
    // The item's key comes from the IDARTICULOSRC label that the list filled. The description has
    // already been trimmed and checked by the save.
    return db::Exec(QStringLiteral("EXEC vekSetArticulos"), QStringLiteral(","))
        .text(QStringLiteral("IDARTICULO"), m_IDARTICULOSRC->text())
        .text(QStringLiteral("DESC"), m_Descripcion->text())
        .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
        .text(QStringLiteral("OPCION"), m_statements.insertOption);
}

QString ItemCatalogEdit::modifyStatement()
{
    return db::Exec(QStringLiteral("EXEC vekSetArticulos"), QStringLiteral(","))
        .text(QStringLiteral("IDARTICULO"), m_IDARTICULOSRC->text())
        .text(QStringLiteral("DESC"), m_Descripcion->text())
        .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
        .num(m_statements.keyParameter, CatalogKey(m_code->text()))
        .text(QStringLiteral("OPCION"), m_statements.modifyOption);
}

void ItemCatalogEdit::clearForAnother()
{
    // The item stays: the next record belongs to it too.
    m_code->setText(QStringLiteral("Auto.."));
    // Clearing leaves the description empty, and the shared save refuses an empty description
    // until a new one is typed.
    m_Descripcion->clear();
}

} // namespace qinv
