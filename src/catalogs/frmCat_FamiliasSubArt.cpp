/*
 * Shows the items of a family in one of three views, and assigns items to the subfamily selected
 * in the subfamily list, or removes them, when the user ticks rows. Each read and write takes the
 * family key, subfamily key and subfamily code from that list through context(), which throws when
 * the list is gone, and runs inside Guarded. A read fills the rows and ticks those whose subfamily
 * key equals the selected one. A user tick sends option W of vekSetArticulos with the subfamily
 * key, or 0 for an untick, and then either updates the shown code or restores the row.
 */
#include "catalogs/frmCat_FamiliasSubArt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogs/CatalogAnswers.h"
#include "catalogs/frmCat_FamiliasSubCon.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Subitem index of the "Sub Familia" column, which shows a subfamily code.
constexpr int colSubFamilia = 2;

struct View {
    const char *entry;
    const char *option;
};
// The first character of the entry chooses the option sent.
constexpr View views[] = {
    {"a) Articulos sin sub familia asignada.", "8"},
    {"b) Articulos de \u00e9sta sub familia.", "9"},
    {"c) Todos los articulos de \u00e9sta familia.", "10"},
};

// Matching uses the first letter only, e.g. "b) Articulos ..." gives option "9". An entry that
// matches none falls back to the first view's option.
QString optionOf(const QString &entry)
{
    for (const View &v : views)
        if (entry.startsWith(QString::fromUtf8(v.entry).left(1)))
            return QLatin1String(v.option);
    return QLatin1String(views[0].option);
}

struct Context {
    qint64 family = 0;
    qint64 subFamily = 0;
    QString subFamilyCode;
};

// The subfamily list stays open and disabled while this window lives.
Context context()
{
    const auto *list = ui::FormRegistry::find<frmCat_FamiliasSubCon>();
    if (!list)
        throw std::runtime_error("La lista de sub familias ya no está abierta.");
    // The two keys become numbers through CatalogKey; the code stays text because it is written
    // into the "Sub Familia" column.
    return {CatalogKey(list->IdFamilia()->text()), CatalogKey(list->selectedKey()), list->selectedCode()};
}

// The answer to an assignment is not fixed: where it carries one of the two
// refusal forms of the catalogs, a refusal is shown and reported.
bool accepted(const db::Recordset &answer)
{
    // An empty answer counts as accepted.
    if (answer.eof())
        return true;
    if (answer.hasColumn(QStringLiteral("ERRNUM")))
        return AcceptedErrNum(answer);
    if (answer.hasColumn(QStringLiteral("Error")))
        return AcceptedError(answer);
    // An answer that has rows but neither error column is also accepted.
    return true;
}

} // namespace

frmCat_FamiliasSubArt::frmCat_FamiliasSubArt()
{
    setObjectName(QStringLiteral("frmCat_FamiliasSubArt"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);

    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Filtro:")));
    m_cbFiltro = ui::addNamed<QComboBox>(filter, "cbFiltro");
    for (const View &v : views)
        m_cbFiltro->addItem(QString::fromUtf8(v.entry));
    // The window starts on view a).
    m_cbFiltro->setCurrentIndex(0);
    filter->addStretch();
    layout->addLayout(filter);

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("Codigo"), 1500);
    m_lvData->addColumn(QStringLiteral("Articulo"), 4800);
    m_lvData->addColumn(QStringLiteral("Sub Familia"), 1500);
    m_lvData->header()->setStretchLastSection(true);
    m_lvData->setCheckBoxes(true);
    layout->setStretchFactor(m_lvData, 1);

    auto *buttons = ui::addButtonBar(layout, "Botones");
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));

    setFocusProxy(m_lvData);
    resize(ui::twips(9000), ui::twips(6000));

    // activated fires only when the user makes a choice, so the setCurrentIndex above triggers no
    // read.
    connect(m_cbFiltro, &QComboBox::activated, this, [this] { LoadSubFamiliaArticulos(); });
    // Only ticks made by the user reach onChecked, so the setChecked calls in the read and in the
    // restore write nothing.
    connect(m_lvData, &ui::ListView::itemCheckedByUser, this, &frmCat_FamiliasSubArt::onChecked);
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);
}

bool frmCat_FamiliasSubArt::LoadSubFamiliaArticulos()
{
    return Guarded([this] {
        const Context c = context();
        const QString sql = QStringLiteral("Exec vekGetArticulos @OPCION = ") +
                            db::sqlText(optionOf(m_cbFiltro->currentText())) + QStringLiteral(", @IDFAMILIA=") +
                            db::sqlNum(c.family) + QStringLiteral(", @IDSUBFAMILIA=") + db::sqlNum(c.subFamily);
        const db::Recordset rs = RunSql(sql);
        const std::vector<QStringList> rows = ColumnTexts(
            rs, {QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION"), QStringLiteral("SUBFAMILIA")});
        const int keyColumn = rs.requiredColumn(QStringLiteral("IDSUBFAMILIA"));
        m_lvData->clear();
        m_lvData->addItems(rows);
        // Ticks set here are the server's state: nothing is written for them.
        for (int r = 0; r < int(rs.rows().size()); ++r) {
            const QVariant key = rs.rows()[size_t(r)].value(keyColumn);
            // A null or non-numeric key leaves the row unticked; e.g. " 12 " trims to 12 and ticks
            // the row when the selected subfamily is 12.
            bool number = false;
            const qint64 value = key.toString().trimmed().toLongLong(&number);
            m_lvData->setChecked(r, !key.isNull() && number && value == c.subFamily);
        }
    });
}

void frmCat_FamiliasSubArt::onChecked(int row, bool checked)
{
    // The row the user ticked becomes the selected one.
    m_lvData->setSelectedRow(row);
    const QString item = m_lvData->text(row);
    // The shown code is kept so the row can be restored if the write fails.
    const QString shown = m_lvData->subItem(row, colSubFamilia);
    // assigned stays false when the step inside Guarded fails before accepted answers, and the row
    // is then restored too.
    bool assigned = false;
    QString code;
    Guarded([&] {
        const Context c = context();
        code = c.subFamilyCode;
        const QString sql = db::Exec(QStringLiteral("Exec vekSetArticulos"))
                                .text(QStringLiteral("OPCION"), QStringLiteral("W"))
                                .num(QStringLiteral("IDSUBFAMILIA"), checked ? c.subFamily : qint64(0))
                                .text(QStringLiteral("IDARTICULO"), item);
        assigned = accepted(RunSql(sql));
    });
    if (assigned) {
        // After success the column shows the selected code, or nothing after an untick; the row is
        // not moved or reread until the next read.
        m_lvData->setSubItem(row, colSubFamilia, checked ? code : QString());
    } else {
        // The tick goes back to what it was; this setChecked writes nothing.
        m_lvData->setChecked(row, !checked);
        m_lvData->setSubItem(row, colSubFamilia, shown);
    }
}

void frmCat_FamiliasSubArt::onActivate()
{
    // The list is read again at each activation, so it reflects the server's current state.
    LoadSubFamiliaArticulos();
}

void frmCat_FamiliasSubArt::onUnload()
{
    // The subfamily list was kept disabled while this window lived; it is enabled and activated
    // again if it is still open.
    if (auto *list = ui::FormRegistry::find<frmCat_FamiliasSubCon>()) {
        list->setEnabled(true);
        ui::activate(list);
    }
}

} // namespace qinv
