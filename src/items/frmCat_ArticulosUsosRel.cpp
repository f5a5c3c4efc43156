/*
 * Shows, as a checklist, the items that can be related to one use, narrowed by family, subfamily
 * and item text, and writes each tick the user changes. The use id is the window's Tag. Each combo
 * keeps its choice as its control tag, where "0" means all, and applyFilter reads those tags.
 * Applying the filter lists the items, then asks the server row by row whether each is related
 * before setting the ticks. A tick that the server refuses, or that doesn't finish, is set back.
 */
#include "items/frmCat_ArticulosUsosRel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "items/ItemForms.h"
#include "items/ItemRelations.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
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

// Positions of the list columns, in the order applyFilter builds each row. IdArticulo and
// IdTipoArticulo are width-0 columns read back with subItem.
enum ColumnArticulosUsosRel { Descripcion, Tipo, IdArticulo, IdTipoArticulo };

// Emptied down to its "all" row, chosen, with the Tag "0".
void resetCombo(ui::KeyCombo *combo, const QString &all)
{
    combo->clearRows();
    combo->addRow(all, QStringLiteral("0"));
    combo->setCurrentIndex(0);
    // The tag is set together with the row, so a filter applied before any choice sends 0.
    SetControlTag(combo, QStringLiteral("0"));
}

// Appends after the rows already there, so the "all" row stays first. Each row shows Descripcion
// and carries the keyColumn value as its key.
void addRows(ui::KeyCombo *combo, const QString &sql, const QString &keyColumn)
{
    gDb.gSqlText = sql;
    const db::Recordset rs = RunSql(gDb.gSqlText);
    const int iText = rs.requiredColumn(QStringLiteral("Descripcion"));
    const int iKey = rs.requiredColumn(keyColumn);
    for (const QVariantList &r : rs.rows())
        combo->addRow(db::Field(QString(), r.value(iText)).textOr(QString()),
                      db::Field(QString(), r.value(iKey)).textOr(QString()));
}

QString tagNumber(const ui::KeyCombo *combo)
{
    // The tag text is parsed as an amount, so "0" (all) or a key such as "7" is sent as a number.
    return db::sqlNum(ParseAmount(QVariant(ControlTag(combo))));
}

} // namespace

frmCat_ArticulosUsosRel::frmCat_ArticulosUsosRel()
{
    setObjectName(QStringLiteral("frmCat_ArticulosUsosRel"));
    auto *layout = new QVBoxLayout(this);
    auto *filter = new QFormLayout;
    m_familia = ui::addNamedRow<ui::KeyCombo>(filter, QStringLiteral("Familia:"), "IdFamilia");
    m_subFamilia = ui::addNamedRow<ui::KeyCombo>(filter, QStringLiteral("Sub Familia:"), "IdSubFamilia");
    auto *textRow = new QHBoxLayout;
    m_articulo = ui::addNamed<QLineEdit>(textRow, "Articulo");
    m_articulo->setMaxLength(50);
    auto *filtro = ui::addNamed<QPushButton>(textRow, "cFiltro", QStringLiteral("Aplicar Filtro"));
    filter->addRow(QStringLiteral("Artículo:"), textRow);
    layout->addLayout(filter);

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->setCheckBoxes(true);
    m_lvData->addColumn(QStringLiteral("Articulo"), 6000);
    m_lvData->addColumn(QStringLiteral("Tipo"), 2400);
    m_lvData->addColumn(QStringLiteral("IdArticulo"), 0);
    m_lvData->addColumn(QStringLiteral("IdTipoArticulo"), 0);

    connect(m_familia, &QComboBox::activated, this, [this](int row) { Guarded([&] { familyChosen(row); }); });
    // A subfamily choice only stores its key and reads nothing.
    connect(m_subFamilia, &QComboBox::activated, this,
            [this](int row) { SetControlTag(m_subFamilia, m_subFamilia->keyAt(row)); });
    connect(filtro, &QPushButton::clicked, this, [this] { Guarded([this] { applyFilter(); }); });
    connect(m_lvData, &ui::ListView::itemCheckedByUser, this,
            [this](int row, bool checked) { tickChanged(row, checked); });
    resize(ui::twips(9600), ui::twips(6600));
}

void frmCat_ArticulosUsosRel::onLoad()
{
    // The subfamilies stay at only the "all" row until a family is chosen.
    resetCombo(m_subFamilia, QStringLiteral("Todas las Sub Familias"));
    resetCombo(m_familia, QStringLiteral("Todas las Familias"));
    Guarded([this] {
        addRows(m_familia, QStringLiteral("Exec vekGetFamilias @Opcion = 'J'"), QStringLiteral("IdFamilia"));
    });
}

void frmCat_ArticulosUsosRel::onUnload()
{
    if (ui::Form *list = FindOpenWindow(QStringLiteral("frmCat_ArticulosUsos"))) {
        list->setEnabled(true);
        ui::activate(list);
    }
}

void frmCat_ArticulosUsosRel::familyChosen(int row)
{
    // Any family row, even "all", resets the subfamily to "all" and asks for the subfamilies of
    // that key. Here the key goes as text, not as a number as in applyFilter.
    SetControlTag(m_familia, m_familia->keyAt(row));
    resetCombo(m_subFamilia, QStringLiteral("Todas las Sub Familias"));
    addRows(m_subFamilia,
            QStringLiteral("Exec vekGetFamilias @Opcion = 'K', @IdFamilia=") + db::sqlText(ControlTag(m_familia)),
            QStringLiteral("IdTabla"));
}

void frmCat_ArticulosUsosRel::applyFilter()
{
    m_lvData->clear();
    // The use key is built once and shared by every per-row query below.
    const QString use = db::sqlNum(WholeKey(tag()));
    gDb.gSqlText = QStringLiteral("Exec vekGetArticulosUsos @Opcion='03', @IdFamilia=") + tagNumber(m_familia) +
                   QStringLiteral(", @IdSubFamilia=") + tagNumber(m_subFamilia) + QStringLiteral(", @Articulo=") +
                   db::sqlText(m_articulo->text());
    const db::Recordset rs = RunSql(gDb.gSqlText);
    // Listed in the same order as the column enum, so row.at(IdArticulo) and the other indexes
    // pick the right text.
    const int columns[] = {
        rs.requiredColumn(QStringLiteral("Descripcion")), rs.requiredColumn(QStringLiteral("TipoArticulo")),
        rs.requiredColumn(QStringLiteral("IdArticulo")), rs.requiredColumn(QStringLiteral("IdTipoArticulo"))};
    std::vector<QStringList> rows;
    rows.reserve(size_t(rs.recordCount()));
    for (const QVariantList &r : rs.rows()) {
        QStringList row;
        for (int c : columns)
            row << db::Field(QString(), r.value(c)).textOr(QString());
        rows.push_back(row);
    }
    // The server's state of every row, one read per row.
    std::vector<bool> ticks;
    ticks.reserve(rows.size());
    for (const QStringList &row : rows) {
        gDb.gSqlText = QStringLiteral("Exec vekGetArticulosUsos @Opcion = '04', @IdArticulo=") +
                       db::sqlText(row.at(IdArticulo)) + QStringLiteral(", @IdTipoArticulo=") +
                       db::sqlNum(WholeKey(row.at(IdTipoArticulo))) + QStringLiteral(", @IdUsoArticulo=") + use;
        const db::Recordset tick = RunSql(gDb.gSqlText);
        // A row is ticked only when the answer has a row and its Marcar reads "1". No answer means
        // unticked.
        ticks.push_back(tick.recordCount() > 0 && tick[QStringLiteral("Marcar")].textOr(QString()) == u'1');
    }
    // Ticks are set only after all per-row reads, by index into the rows just added.
    m_lvData->addItems(rows);
    for (size_t i = 0; i < ticks.size(); ++i)
        m_lvData->setChecked(int(i), ticks[i]);
}

void frmCat_ArticulosUsosRel::tickChanged(int row, bool checked)
{
    // Selects the row being changed, whatever was selected before.
    m_lvData->setSelectedRow(row);
    bool done = false;
    Guarded([&] {
        const QString keys = QStringLiteral(", @IdArticulo=") + db::sqlText(m_lvData->subItem(row, IdArticulo)) +
                             QStringLiteral(", @IdTipoArticulo=") +
                             db::sqlNum(WholeKey(m_lvData->subItem(row, IdTipoArticulo))) +
                             QStringLiteral(", @IdUsoArticulo=") + db::sqlNum(WholeKey(tag()));
        // Ticking sends option '03' with the user. Unticking sends '04' without it.
        if (checked)
            gDb.gSqlText = QStringLiteral("Exec vekSetArticulosUsos @Opcion = '03'") + keys +
                           QStringLiteral(", @IdUsuario=") + db::sqlText(gLogin.gIdUsuario);
        else
            gDb.gSqlText = QStringLiteral("Exec vekSetArticulosUsos @Opcion = '04'") + keys;
        // Done only when the query returns and the answer isn't refused under ERROR. If the
        // guarded step stops early, done stays false.
        done = !items::RefusedAnswer(RunSql(gDb.gSqlText), QStringLiteral("ERROR"));
    });
    // A refused or failed step leaves the row as the server has it.
    if (!done)
        m_lvData->setChecked(row, !checked);
}

} // namespace qinv
