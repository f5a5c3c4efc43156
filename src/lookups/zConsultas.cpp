// The frame of zConsultas: layout for the kind, search, return and closing.
#include "lookups/zConsultas.h"

#include <stdexcept>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

constexpr int kColumns = 5;

PickList::Design designConsultas()
{
    PickList::Design d;
    d.name = "zConsultas";
    d.caption = QStringLiteral("Consulta");
    // Every kind rewrites these two and may append three more.
    d.columns = {{QStringLiteral("c1"), {}, 2540}, {QStringLiteral("c2"), {}, 2540}};
    d.searchBox = "Consulta";
    d.searchCase = PickList::SearchCase::Upper;
    d.loadOnActivate = false;
    d.escInListToSearch = true;
    d.widthTwips = 9750;
    d.heightTwips = 7110;
    return d;
}

QFont tahoma(const QFont &base, qreal points)
{
    QFont f = base;
    f.setFamily(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    return f;
}

void layColumnWidth(ui::ListView *list, int column, int widthTwips)
{
    // A column of width 0 holds its values all the same, unseen.
    list->setColumnWidthTwips(column, widthTwips);
    list->setColumnHidden(column, widthTwips == 0);
}

const consultas::Kind &currentKind()
{
    const consultas::Kind *kind = consultas::findKind(gHand.gLookupKind);
    if (!kind)
        throw std::runtime_error(
            QStringLiteral("No hay una consulta para el tipo %1.").arg(gHand.gLookupKind).toStdString());
    return *kind;
}

QString shownText(const QString &field, const QVariant &value, consultas::Shown shown)
{
    const db::Field f(field, value);
    switch (shown) {
    case consultas::Shown::Text:
        return f.textOr(QString());
    case consultas::Shown::Date:
        return format::VbFormat(value, format::patterns::ShownDate);
    case consultas::Shown::TextOrError:
        // A declaration without a type shows so, rather than an empty cell.
        return ReplaceNull(f, QStringLiteral("ERROR"));
    }
    return {};
}

} // namespace

zConsultas::zConsultas() : PickList(designConsultas())
{
    QLineEdit *box = searchBox();
    box->setMaxLength(100);
    box->setFont(tahoma(box->font(), 9.75));
    InstallSelectOnFocus(box);
    list()->setFont(tahoma(list()->font(), 9.75));
    // Column widths are the kind's own; nothing stretches to the right edge.
    list()->header()->setStretchLastSection(false);
    m_param1 = ui::named<QLabel>("Param1", this);
    m_param1->hide();
}

void zConsultas::onLoad()
{
    if (QWidget *caller = gHand.gCallerForm.data())
        caller->setEnabled(false);
    gHand.gLookupMode = gHand.gLookupMode.toUpper();
    layOut();
    // The flag outlives this opening: a later one searches at once as well,
    // until a kind that clears it, or mode "SEG37", comes along.
    if (gHand.gLookupLoadNow)
        reload();
}

void zConsultas::layOut()
{
    const consultas::Kind *kind = consultas::findKind(gHand.gLookupKind);
    if (!kind)
        return;
    ui::ListView *lv = list();
    for (int c = 0; c < int(kind->columns.size()) && c < kColumns; ++c) {
        const consultas::Column &column = kind->columns[size_t(c)];
        if (c < lv->columnCount())
            lv->setColumnTitle(c, column.title);
        else
            lv->addColumn(column.title, column.widthTwips);
        layColumnWidth(lv, c, column.widthTwips);
    }
    if (!kind->caption.isEmpty())
        setCaption(kind->caption);
    if (kind->font8)
        lv->setFont(tahoma(lv->font(), 8));
    if (kind->loadNow == consultas::LoadNow::Set)
        gHand.gLookupLoadNow = true;
    else if (kind->loadNow == consultas::LoadNow::Clear)
        gHand.gLookupLoadNow = false;
}

void zConsultas::onUnload()
{
    PickList::onUnload();
    if (QWidget *caller = gHand.gCallerForm.data())
        ui::activate(caller);
}

void zConsultas::beforeLoad()
{
    const consultas::Kind &kind = currentKind();
    if (!kind.wildcardBox)
        return;
    // The box itself keeps the wildcards, so the next search sends them again.
    const QString text = searchBox()->text();
    if (!IsInList(text, QStringLiteral("%")))
        searchBox()->setText(QLatin1Char('%') + text + QLatin1Char('%'));
}

QString zConsultas::statement()
{
    return consultas::buildStatement(currentKind(), searchText());
}

std::vector<QStringList> zConsultas::shownRows(const db::Recordset &answer) const
{
    const consultas::Kind &kind = currentKind();
    std::vector<QStringList> rows;
    // An empty answer may come without its columns; it lists nothing either way.
    if (answer.recordCount() == 0)
        return rows;
    std::vector<int> index;
    for (const consultas::Column &c : kind.columns)
        index.push_back(answer.requiredColumn(c.field));
    rows.reserve(size_t(answer.recordCount()));
    for (const QVariantList &values : answer.rows()) {
        QStringList texts;
        texts.reserve(qsizetype(index.size()));
        for (size_t c = 0; c < index.size(); ++c)
            texts << shownText(kind.columns[c].field, values.value(index[c]), kind.columns[c].shown);
        rows.push_back(std::move(texts));
    }
    return rows;
}

bool zConsultas::handBack(int row)
{
    consultas::Row chosen;
    for (int c = 0; c < kColumns; ++c)
        chosen[size_t(c)] = list()->subItem(row, c);
    const QString mode = gHand.gLookupMode.toUpper();
    consultas::Outcome outcome = consultas::Outcome::StayOpen;
    Guarded([&] {
        consultas::Outcome o = consultas::fillCaller(mode, chosen);
        if (o == consultas::Outcome::NoSuchMode)
            o = consultas::recordChoice(mode, chosen, *this);
        outcome = o;
    });
    // A mode that matches none closes without writing anything.
    return outcome != consultas::Outcome::StayOpen;
}

zConsultas &openConsultas(QWidget *caller, const ConsultasRequest &request)
{
    handOverLookup(caller, request);
    if (request.extraLabel)
        gHand.gPickExtraLabel = request.extraLabel;
    if (request.extra1)
        gHand.gPickExtra1 = request.extra1;
    if (request.extra2)
        gHand.gPickExtra2 = request.extra2;
    if (caller)
        caller->window()->setEnabled(false);
    zConsultas &window = ui::form<zConsultas>();
    window.setTag(request.windowTag);
    window.param1()->setText(request.param1);
    window.showForm();
    return window;
}

} // namespace qinv
