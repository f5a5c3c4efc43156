/*
 * Base class and helpers for pick lists: a Design fixes columns, search box and key rules, and
 * reload fills lvData from statement() through fetchRows and shownRows. A chosen row goes choose,
 * then handBack, then returnRow, which writes into the gHand targets, and the window then unloads,
 * with onUnload enabling gCallerForm again. A caller sets gHand with handOverTo or handOverLookup
 * before showPickList disables it and shows the list. onPickRequest hooks a code box so a
 * double-click, and F1 when asked, runs the opener.
 */
#include "lookups/PickList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// The shown texts of an answer, read completely before the list is touched,
// so that a missing column or a Null leaves the list as it was.
std::vector<QStringList> shownTexts(const db::Recordset &rs, const QStringList &fields)
{
    std::vector<QStringList> rows;
    // An empty answer returns before any column is required, so zero rows never raise over a
    // missing column.
    if (rs.recordCount() == 0)
        return rows;
    std::vector<int> index;
    for (const QString &field : fields)
        index.push_back(rs.requiredColumn(field));
    rows.reserve(size_t(rs.recordCount()));
    for (const QVariantList &row : rs.rows()) {
        QStringList texts;
        texts.reserve(qsizetype(index.size()));
        for (size_t c = 0; c < index.size(); ++c)
            texts << db::Field(rs.columns().at(index[c]), row.value(index[c])).toText();
        rows.push_back(std::move(texts));
    }
    return rows;
}

class PickRequestFilter final : public QObject {
public:
    // Parented to the box, so the filter is destroyed with it.
    PickRequestFilter(QLineEdit *box, PickKeys keys, std::function<void()> open)
        : QObject(box), m_keys(keys), m_open(std::move(open))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A double-click always opens; F1 opens only for DoubleClickOrF1, and every other event
        // passes through.
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_open();
            return true;
        }
        if (event->type() == QEvent::KeyPress && m_keys == PickKeys::DoubleClickOrF1 &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            m_open();
            return true;
        }
        return false;
    }

private:
    PickKeys m_keys;
    std::function<void()> m_open;
};

} // namespace

void setControlValue(QWidget *control, const QString &value)
{
    // Tried as a line edit, then a label, then through the "text" property; a null control matches
    // none and nothing is written.
    if (auto *box = qobject_cast<QLineEdit *>(control))
        box->setText(value);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(value);
    else if (control)
        control->setProperty("text", value);
}

void setTagOf(QWidget *target, const QString &tag)
{
    if (auto *form = qobject_cast<ui::Form *>(target))
        form->setTag(tag);
    else if (target)
        SetControlTag(target, tag);
}

bool isEnterKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

PickList::PickList(const Design &design) : m_design(design)
{
    setObjectName(QLatin1String(design.name));
    setCaption(design.caption);
    m_layout = new QVBoxLayout(this);
    // The search box exists only when the design names one; otherwise m_search stays null and the
    // list takes the focus.
    if (design.searchBox) {
        m_search = ui::addNamed<QLineEdit>(m_layout, design.searchBox);
        if (design.searchCase == SearchCase::Upper)
            InstallUpperCase(m_search);
        m_search->installEventFilter(this);
    }
    m_lvData = ui::addNamed<ui::ListView>(m_layout, "lvData");
    m_lvData->header()->setStretchLastSection(true);
    for (const Column &c : design.columns)
        m_lvData->addColumn(c.title, c.widthTwips, c.alignment);
    setFocusProxy(m_search ? static_cast<QWidget *>(m_search) : m_lvData);
    resize(ui::twips(design.widthTwips), ui::twips(design.heightTwips));

    connect(m_lvData, &ui::ListView::itemActivated, this, &PickList::choose);
    connect(m_lvData, &ui::ListView::keyDown, this, &PickList::onListKeyDown);
    connect(m_lvData, &ui::ListView::headerClicked, this, &PickList::onHeaderClicked);
}

QStringList PickList::answerColumns() const
{
    QStringList fields;
    for (const Column &c : m_design.columns)
        fields << c.field;
    return fields;
}

std::vector<QStringList> PickList::shownRows(const db::Recordset &answer) const
{
    return shownTexts(answer, answerColumns());
}

std::vector<QStringList> PickList::fetchRows()
{
    const db::Recordset rs = RunSql(statement());
    return shownRows(rs);
}

bool PickList::reload()
{
    // fetchRows runs before the list is cleared, so a raising load leaves the rows as they were
    // and reload returns false.
    return Guarded([this] {
        beforeLoad();
        const std::vector<QStringList> rows = fetchRows();
        m_lvData->clear();
        // Sorting is set again on each load, so rows added afterwards follow the chosen key.
        if (m_design.sortAtLoad >= 0) {
            m_lvData->setSorted(true);
            m_lvData->setSortKey(m_design.sortAtLoad);
        }
        m_lvData->addItems(rows);
        // As the list control did, the first row is the selected one, so Enter
        // returns it without a click.
        if (m_lvData->count() > 0)
            m_lvData->setSelectedRow(0);
    });
}

void PickList::onActivate()
{
    // Every activation reloads, so coming back to the window refreshes the list.
    if (m_design.loadOnActivate)
        reload();
}

void PickList::onUnload()
{
    // The caller of now, not the one that opened this window: one set of
    // hand-over values serves one caller at a time.
    if (QWidget *caller = gHand.gCallerForm.data())
        caller->setEnabled(true);
}

QString PickList::searchText() const
{
    return m_search ? m_search->text() : QString();
}

int PickList::headerSortColumn(int column, const QString &title) const
{
    // Matched exactly and case-sensitively against the header title.
    static const QStringList sortable{QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"),
                                      QStringLiteral("NOMBRE")};
    return sortable.contains(title) ? column : -1;
}

void PickList::returnRow(int row)
{
    // The code is the row's first column and the description its second.
    setControlValue(gHand.gPickCodeBox, m_lvData->text(row));
    setControlValue(gHand.gPickTextBox, m_lvData->subItem(row, 1));
}

bool PickList::handBack(int row)
{
    returnRow(row);
    return true;
}

void PickList::choose(int row)
{
    // Out-of-range rows, such as -1 from an empty list, choose nothing.
    if (row < 0 || row >= m_lvData->count())
        return;
    if (handBack(row))
        unload();
}

void PickList::onHeaderClicked(int column, const QString &title)
{
    if (!m_design.headerSort)
        return;
    const int sortColumn = headerSortColumn(column, title);
    // A sortable title toggles its column; any other click only reapplies the current sort.
    if (sortColumn >= 0)
        m_lvData->toggleSort(sortColumn);
    else
        m_lvData->setSorted(true);
}

void PickList::onListKeyDown(QKeyEvent *event)
{
    // Only Esc is handled; other keys stay with the list.
    if (event->key() != Qt::Key_Escape)
        return;
    event->accept();
    // A hidden search box cannot take the focus: Esc then closes.
    if (m_design.escInListToSearch && m_search && m_search->isVisibleTo(this))
        m_search->setFocus();
    else
        unload();
}

bool PickList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && onSearchKey(event))
        return true;
    return ui::Form::eventFilter(watched, event);
}

bool PickList::onSearchKey(QEvent *event)
{
    // Enter and Esc act on press, Down on release; Down over an empty list is left unhandled.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnterKey(key)) {
            reload();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            unload();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Down && m_lvData->count() > 0) {
            if (m_design.downSelectsFirstRow)
                m_lvData->setSelectedRow(0);
            m_lvData->setFocus();
            return true;
        }
    }
    return false;
}

void handOverTo(QWidget *caller, QLineEdit *codeBox, QWidget *textBox)
{
    // The caller's top-level window is stored, the one showPickList disabled; a null caller clears
    // gCallerForm.
    gHand.gCallerForm = caller ? caller->window() : nullptr;
    gHand.gPickCodeBox = codeBox;
    if (textBox)
        gHand.gPickTextBox = textBox;
}

void handOverLookup(QWidget *caller, const LookupRequest &request)
{
    // Kind, mode and caller are always overwritten, the targets only when given.
    gHand.gLookupKind = request.kind;
    gHand.gLookupMode = request.mode;
    gHand.gCallerForm = caller ? caller->window() : nullptr;
    if (request.codeBox)
        gHand.gPickCodeBox = request.codeBox;
    if (request.textBox)
        gHand.gPickTextBox = request.textBox;
    if (request.label)
        gHand.gPickLabel = request.label;
}

void showPickList(ui::Form &list, QWidget *caller)
{
    // Only the caller's window is disabled; onUnload enables gCallerForm again.
    if (caller)
        caller->window()->setEnabled(false);
    list.showForm();
}

void onPickRequest(QLineEdit *codeBox, PickKeys keys, std::function<void()> open)
{
    new PickRequestFilter(codeBox, keys, std::move(open));
    // Only boxes whose list F1 opens are marked as filled by a pick list.
    if (keys == PickKeys::DoubleClickOrF1)
        ui::markFilledByPickList(codeBox);
}

} // namespace qinv
