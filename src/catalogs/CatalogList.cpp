/*
 * Builds the catalog list window from its Design and runs the behaviour that every catalog list
 * shares. The constructor stacks the title, the header layout for the catalog's own labels, the
 * optional search box, the list and the button bar. Every action that needs a row goes through
 * selectedRow, and a -1 from it stops the action before any call. Opening and deleting run inside
 * Guarded, so a thrown failure is shown instead of leaving the slot. A delete loads the list again
 * only when the ERRNUM answer accepts it.
 */
#include "catalogs/CatalogList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogs/CatalogAnswers.h"
#include "catalogs/HeaderRow.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

bool isEnter(const QKeyEvent *key)
{
    // Both the main Return key and the keypad Enter key count as Enter.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

CatalogList::CatalogList(const Design &design) : m_design(design)
{
    setObjectName(QLatin1String(design.name));
    setCaption(design.caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);

    layout->addWidget(TitleLabel(design.title));
    m_header = new QVBoxLayout;
    layout->addLayout(m_header);
    // With a null name there is no search box and m_search stays nullptr; searchText, the focus
    // proxy, onListKeyDown and eventFilter all check for that.
    if (design.search.name) {
        m_search = ui::addNamed<QLineEdit>(m_header, design.search.name);
        m_search->setMaxLength(50);
        if (design.search.upperCase)
            InstallUpperCase(m_search);
        if (design.search.listKeys)
            InstallSelectOnFocus(m_search);
        // The filter lets this window see the box's key presses before the box does, in
        // eventFilter.
        m_search->installEventFilter(this);
    }

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->header()->setStretchLastSection(true);
    for (const Column &c : design.columns) {
        const int column = m_lvData->addColumn(c.title, c.widthTwips);
        // A column of no width holds what the window needs but the user never sees.
        m_lvData->setColumnHidden(column, c.widthTwips == 0);
    }
    // Stretch factor 1 gives the list all the extra height, so the title, the search box and the
    // buttons keep their size.
    layout->setStretchFactor(m_lvData, 1);

    // Nuevo, Modificar and Eliminar on the left, Salida alone on the right.
    m_buttons = ui::addButtonBar(layout, "Botones");
    auto *nuevo = ui::named<QPushButton>("cNuevo", design.newCaption);
    auto *modificar = ui::named<QPushButton>("cModificar", QStringLiteral("Modificar"));
    auto *eliminar = ui::named<QPushButton>("cEliminar", QStringLiteral("Eliminar"));
    // Inserting at 0, 1 and 2 puts these three ahead of anything addButtonBar already placed;
    // Salida is appended after them.
    m_buttons->insertWidget(0, nuevo);
    m_buttons->insertWidget(1, modificar);
    m_buttons->insertWidget(2, eliminar);
    auto *salida = ui::addNamed<QPushButton>(m_buttons, "cSalida", QStringLiteral("Salida"));

    // Giving the window the focus puts it in the search box, or in the list when the catalog has
    // no search box.
    setFocusProxy(m_search ? static_cast<QWidget *>(m_search) : m_lvData);
    resize(ui::twips(design.widthTwips), ui::twips(design.heightTwips));

    // openNew is wrapped in Guarded here, so a catalog's openNew may throw and its failure is
    // shown.
    connect(nuevo, &QPushButton::clicked, this, [this] { Guarded([this] { openNew(); }); });
    connect(modificar, &QPushButton::clicked, this, &CatalogList::modificar);
    connect(eliminar, &QPushButton::clicked, this, &CatalogList::eliminar);
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    connect(m_lvData, &ui::ListView::itemActivated, this, &CatalogList::modificar);
    connect(m_lvData, &ui::ListView::headerClicked, this, &CatalogList::onHeaderClicked);
    connect(m_lvData, &ui::ListView::keyDown, this, &CatalogList::onListKeyDown);
}

QPushButton *CatalogList::addRowButton(const char *name, const QString &caption, std::function<void(int row)> action)
{
    auto *button = ui::named<QPushButton>(name, caption);
    // After the buttons already there on the left, before the gap and "Salida".
    m_buttons->insertWidget(m_buttons->count() - 2, button);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // The row is read again on every click, so the button acts on whatever row is selected at
        // that moment.
        if (const int row = selectedRow(); row >= 0)
            Guarded([&] { action(row); });
    });
    return button;
}

void CatalogList::handOver(bool newRecord, bool disableList)
{
    // These shared values are set before the edit window is reached, so the edit window can read
    // them when it loads.
    gHand.gNewRecord = newRecord;
    gHand.gCallerForm = this;
    if (disableList)
        setEnabled(false);
}

QString CatalogList::searchText() const
{
    return m_search ? m_search->text() : QString();
}

int CatalogList::selectedRow() const
{
    const int row = m_lvData->selectedRow();
    // A stale index outside the list's rows also gives -1. For example, with count() 0 every index
    // gives -1.
    return row >= 0 && row < m_lvData->count() ? row : -1;
}

std::vector<QStringList> CatalogList::shownRows(const db::Recordset &answer) const
{
    // The fields are listed in column order, so rows[r][c] below matches m_design.columns[c].
    QStringList fields;
    for (const Column &c : m_design.columns)
        fields << c.field;
    std::vector<QStringList> rows = ColumnTexts(answer, fields);
    for (int c = 0; c < int(m_design.columns.size()); ++c) {
        const QString &nullText = m_design.columns[size_t(c)].nullText;
        if (nullText.isEmpty())
            continue;
        // The raw value is needed here because the text rows no longer tell a Null from an empty
        // text.
        const int index = answer.requiredColumn(fields[c]);
        for (size_t r = 0; r < rows.size(); ++r)
            if (answer.rows()[r].value(index).isNull())
                rows[r][c] = nullText;
    }
    return rows;
}

bool CatalogList::LoadList()
{
    return Guarded([this] {
        gDb.gSqlText = listStatement();
        const std::vector<QStringList> rows = shownRows(RunSql(gDb.gSqlText));
        m_lvData->clear();
        // With sortAtLoad at -1 neither call is made, and the rows stay in the order they were
        // added.
        if (m_design.sortAtLoad >= 0) {
            m_lvData->setSortKey(m_design.sortAtLoad);
            m_lvData->setSorted(true);
        }
        m_lvData->addItems(rows);
    });
}

void CatalogList::onActivate()
{
    // The edit window gives the focus back to this list when it closes, so the reload here shows
    // the record just saved.
    if (m_design.loadOnActivate)
        LoadList();
}

bool CatalogList::mayDelete(int)
{
    return true;
}

void CatalogList::modificar()
{
    if (const int row = selectedRow(); row >= 0)
        Guarded([&] { openSelected(row); });
}

void CatalogList::eliminar()
{
    const int row = selectedRow();
    // mayDelete is asked only when a row is selected.
    if (row < 0 || !mayDelete(row))
        return;
    bool deleted = false;
    // A throw inside Guarded leaves deleted false, so the list is not reloaded.
    Guarded([&] {
        gDb.gSqlText = deleteStatement(row);
        deleted = AcceptedErrNum(RunSql(gDb.gSqlText));
    });
    if (deleted)
        LoadList();
}

void CatalogList::onHeaderClicked(int column)
{
    // With sortColumns {0, 1}, a click on header 2 while the list is sorted by column 1 sorts
    // again by column 1. When the list is not sorted, that click does nothing.
    if (m_design.sortColumns.contains(column))
        m_lvData->toggleSort(column);
    else if (m_lvData->isSorted())
        m_lvData->setSorted(true);
}

void CatalogList::onListKeyDown(QKeyEvent *event)
{
    // The Esc key is taken only when a search box exists and listKeys is set; any other key is
    // left to the list.
    if (m_search && m_design.search.listKeys && event->key() == Qt::Key_Escape) {
        event->accept();
        m_search->setFocus();
    }
}

bool CatalogList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key)) {
            // Returning true keeps the Enter key from the box. When loadOnActivate is false, this
            // is the only place the list loads.
            LoadList();
            return true;
        }
        // The count check keeps an empty list from taking the focus away from the box.
        if (m_design.search.listKeys && key->key() == Qt::Key_Down && m_lvData->count() > 0) {
            m_lvData->setFocus();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace qinv
