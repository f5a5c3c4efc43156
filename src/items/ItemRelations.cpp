/*
 * Implements the shared list and edit windows for the rows that tie an item to others, and the
 * check that reads a refusal out of a server answer. The list takes its columns, name and edit
 * window from its Design, fills its rows from the subclass statement on every activation, and
 * opens the edit window with the item and the chosen key. The edit window fills the item types
 * before a subclass reads the row, so a changed row can show its stored type. Subclass deletes and
 * writes report refusals through RefusedAnswer.
 */
#include "items/ItemRelations.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "items/ItemForms.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// The item list's window name; closing a relation list enables that window again, because the item
// list disables itself when it opens one.
const QString kItemList = QStringLiteral("frmCat_ArticulosCon");

} // namespace

namespace items {

bool RefusedAnswer(const db::Recordset &answer, const QString &title)
{
    // An answer with no row refuses nothing.
    if (answer.recordCount() == 0)
        return false;
    QString text;
    bool refused = false;
    // ERRNUM wins when present: ERRNUM 0 with an ERROR column of "x" is no refusal, because ERROR
    // is read only when ERRNUM is absent.
    if (answer.hasColumn(QStringLiteral("ERRNUM"))) {
        const db::Field number = answer[QStringLiteral("ERRNUM")];
        // Null refuses like any value but 0; ERRDESC is optional, so a refusal without it shows an
        // empty text.
        refused = number.isNull() || number.toInt() != 0;
        if (refused && answer.hasColumn(QStringLiteral("ERRDESC")))
            text = answer[QStringLiteral("ERRDESC")].textOr(QString());
    } else if (answer.hasColumn(QStringLiteral("ERROR"))) {
        text = answer[QStringLiteral("ERROR")].textOr(QString());
        // An ERROR made only of blanks is no refusal.
        refused = !text.trimmed().isEmpty();
    }
    if (refused)
        ui::MsgBox(text, ui::Buttons::Ok, title, ui::Icon::Information);
    return refused;
}

} // namespace items

ItemRelationList::ItemRelationList(Design design) : m_design(std::move(design))
{
    setObjectName(QLatin1String(m_design.name));
    setCaption(m_design.caption);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ItemCaption(&m_idArticulo, "IDArticulo", &m_descripcion, "Descripcion"));
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    // One width per column of the Design, in twips, in the order key, name, item type.
    const int widths[] = {1500, 4800, 3000};
    for (int c = 0; c < m_design.columns.size(); ++c)
        m_lvData->addColumn(m_design.columns.at(c), widths[c]);
    // In the order of the name, whatever order the server sends.
    m_lvData->setSortKey(1);
    m_lvData->setSortOrder(Qt::AscendingOrder);
    m_lvData->setSorted(true);

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    auto *nuevo = ui::addNamed<QPushButton>(buttons, "cNuevo", QStringLiteral("Nuevo"));
    auto *modificar = ui::addNamed<QPushButton>(buttons, "cModificar", QStringLiteral("Modificar"));
    auto *eliminar = ui::addNamed<QPushButton>(buttons, "cEliminar", QStringLiteral("Eliminar"));
    auto *salida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));
    // Nuevo opens the edit window on the new-row key; Modificar and an activated row open it on
    // the selected row.
    connect(nuevo, &QPushButton::clicked, this, [this] { open(true); });
    connect(modificar, &QPushButton::clicked, this, [this] { open(false); });
    // What a delete does is left to the subclass's eliminar.
    connect(eliminar, &QPushButton::clicked, this, [this] { Guarded([this] { this->eliminar(); }); });
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    connect(m_lvData, &ui::ListView::itemActivated, this, [this](int) { open(false); });

    resize(ui::twips(9600), ui::twips(5400));
}

// Empty when the list has no rows or none is selected; otherwise the text the list gives for that
// row.
QString ItemRelationList::selectedKey() const
{
    const int row = m_lvData->selectedRow();
    if (m_lvData->count() == 0 || row < 0)
        return {};
    return m_lvData->text(row);
}

// Reading again on each activation shows rows that the edit window saved or that were deleted,
// since the edit window gives the focus back to the list when it closes.
void ItemRelationList::onActivate()
{
    Guarded([this] { reload(); });
}

// Enables the item list again only if it is still open.
void ItemRelationList::onUnload()
{
    if (ui::Form *items = FindOpenWindow(kItemList))
        items->setEnabled(true);
}

// Resolves every column name of answerColumns to an index first, then turns each row into texts in
// that order, Null showing as empty text. The list is cleared only after every row is built, so a
// failure while reading leaves the old rows in place.
void ItemRelationList::reload()
{
    gDb.gSqlText = listStatement(m_idArticulo->text());
    const db::Recordset rs = RunSql(gDb.gSqlText);
    std::vector<int> columns;
    for (const QString &name : answerColumns())
        columns.push_back(rs.requiredColumn(name));
    std::vector<QStringList> rows;
    rows.reserve(size_t(rs.recordCount()));
    for (const QVariantList &r : rs.rows()) {
        QStringList shown;
        for (int c : columns)
            shown << db::Field(QString(), r.value(c)).textOr(QString());
        rows.push_back(shown);
    }
    m_lvData->clear();
    m_lvData->addItemsSelectingFirst(rows);
}

void ItemRelationList::open(bool newRecord)
{
    // A change needs a selected row; with none the click does nothing.
    const QString key = newRecord ? items::kNewKey : selectedKey();
    if (key.isEmpty())
        return;
    Guarded([&] {
        // Set before prepare, because start reads it to decide whether the row must be read.
        gHand.gNewRecord = newRecord;
        // The Design's edit window must be an ItemRelationEdit; a dynamic_cast on a reference
        // throws std::bad_cast otherwise.
        auto &edit = dynamic_cast<ItemRelationEdit &>(Window(m_design.editWindow));
        if (!edit.prepare(m_idArticulo->text(), m_descripcion->text(), key))
            return;
        edit.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
    });
}

ItemRelationEdit::ItemRelationEdit(const char *name, const QString &caption, const QString &heading,
                                   const char *keyName)
    : m_keyName(keyName)
{
    setObjectName(QLatin1String(name));
    setCaption(caption);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ItemCaption(&m_idArticuloSrc, "IDARTICULOSRC", &m_descripcionSrc, "DescripcionSrc"));
    auto *title = new QLabel(heading);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_fields = new QFormLayout;
    layout->addLayout(m_fields);
    m_tipo = ui::addNamedRow<ui::KeyCombo>(m_fields, QStringLiteral("TIPO DE ARTICULO:"), "IdTipoArticulo");
    KeepChosenKey(m_tipo);
    // The key box is made but not placed; a subclass shows it by calling addKeyRow.
    m_key = ui::named<QLineEdit>(keyName);
    ShowOnly(m_key);
    layout->addStretch();

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    auto *grabar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    auto *salir = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    connect(grabar, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(salir, &QPushButton::clicked, this, &ui::Form::unload);
}

void ItemRelationEdit::addKeyRow()
{
    m_fields->addRow(QStringLiteral("CORRELATIVO:"), m_key);
}

// Only writes the three texts and always succeeds; an override may report a window that could not
// start.
bool ItemRelationEdit::prepare(const QString &item, const QString &description, const QString &key)
{
    m_idArticuloSrc->setText(item);
    m_descripcionSrc->setText(description);
    m_key->setText(key);
    return true;
}

QString ItemRelationEdit::typeKeySql() const
{
    // The kept key of the chosen type, passed through ParseAmount and written as a SQL number.
    return db::sqlNum(ParseAmount(QVariant(KeptKey(m_tipo))));
}

void ItemRelationEdit::fillTypes()
{
    FillDbCombo(m_tipo, QStringLiteral("Descripcion"), QStringLiteral("IdTipoArticulo"),
                QStringLiteral("Exec vekGetArt @Opcion='04', @IdArticulo=") + db::sqlText(m_idArticuloSrc->text()));
    // No type is chosen after filling, so a new row starts blank and readRow can show the stored
    // one.
    m_tipo->setCurrentIndex(-1);
    SetControlTag(m_tipo, QString());
}

bool ItemRelationEdit::start()
{
    bool ok = false;
    // Types are filled first, then the row is read only for a change. If the lambda does not
    // finish, ok stays false and the window unloads.
    Guarded([&] {
        fillTypes();
        ok = gHand.gNewRecord || readRow();
    });
    if (!ok)
        unload();
    return ok;
}

} // namespace qinv
