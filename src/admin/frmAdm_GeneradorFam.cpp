/*
 * Maintains the generator's two-level list of families and subfamilies, and assigns a pair of them
 * to the generator's selected rows. The left grid holds the families and the right grid the
 * subfamilies of the current family. Moving the family row reloads the right grid, queried by the
 * family's name. Adds, deletes and cell edits each send a qOneSetArt statement through change,
 * which shows any server refusal and tells the caller whether to reload or revert. A double-click
 * on a subfamily writes both names into the selected generator rows that have no item code, then
 * closes the window. The grid that has focus is tinted.
 */
#include "admin/frmAdm_GeneradorFam.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/frmAdm_Generador.h"
#include "platform/db/Sql.h"
#include "platform/report/Shading.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LeaveCheck.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Both grids keep the code in column 2 and the name in column 3. Edits to any other column are
// ignored, and the names are read from colName.
constexpr int colCode = 2;
constexpr int colName = 3;

// Row 0 holds the headings, so data rows start at 1; that is why every row check below compares
// with 1.
ui::Grid *listGrid(const char *name, const QString &id, const QString &caption)
{
    auto *grid = ui::named<ui::Grid>(name);
    grid->setCols(4);
    grid->setText(0, 1, id);
    grid->setText(0, colCode, QStringLiteral("Codigo"));
    grid->setText(0, colName, caption);
    grid->setEditable(true);
    return grid;
}

// Starts a qOneSetArt statement with its Opcion parameter. Callers chain more named text
// parameters and hand the whole chain to change as the statement text.
db::Exec setArt(const char *option)
{
    db::Exec sql(QStringLiteral("Exec qOneSetArt"));
    sql.text(QStringLiteral("Opcion"), QLatin1String(option));
    return sql;
}

// A new name as the list keeps it: upper case, at most 50 characters.
QString newName(const QString &answer)
{
    // Worked example: "tornillo de acero" becomes "TORNILLO DE ACERO"; a 60-character answer keeps
    // only its first 50 characters.
    return answer.toUpper().left(50);
}

} // namespace

frmAdm_GeneradorFam::frmAdm_GeneradorFam() : m_generator(ui::FormRegistry::find<frmAdm_Generador>())
{
    setObjectName(QStringLiteral("frmAdm_GeneradorFam"));
    setCaption(QStringLiteral("Familias y Sub Familias"));
    auto *layout = new QGridLayout(this);
    m_vsFamilias = listGrid("vsFamilias", QStringLiteral("IdFamilia"), QStringLiteral("Familia"));
    m_vsSubFamilias = listGrid("vsSubFamilias", QStringLiteral("IdSubFamilia"), QStringLiteral("Sub Familia"));
    layout->addWidget(m_vsFamilias, 0, 0);
    layout->addWidget(m_vsSubFamilias, 0, 1);
    // Each call places a "+" and a "-" button in row 1 of the outer grid layout, under the list
    // grid of the given column.
    auto buttonPair = [&](int column, const char *add, const char *remove) {
        auto *row = new QHBoxLayout;
        auto *plus = ui::addNamed<QPushButton>(row, add, QStringLiteral("+"));
        auto *minus = ui::addNamed<QPushButton>(row, remove, QStringLiteral("-"));
        row->addStretch(1);
        layout->addLayout(row, 1, column);
        return std::pair{plus, minus};
    };
    const auto [nFamilia, eFamilia] = buttonPair(0, "nFamilia", "eFamilia");
    const auto [nSubFamilia, eSubFamilia] = buttonPair(1, "nSubFamilia", "eSubFamilia");
    resize(760, 420);

    connect(nFamilia, &QPushButton::clicked, this, &frmAdm_GeneradorFam::addFamily);
    connect(eFamilia, &QPushButton::clicked, this, &frmAdm_GeneradorFam::deleteFamily);
    connect(nSubFamilia, &QPushButton::clicked, this, &frmAdm_GeneradorFam::addSubfamily);
    connect(eSubFamilia, &QPushButton::clicked, this, &frmAdm_GeneradorFam::deleteSubfamily);
    // Moving between rows is what reloads the subfamilies, through familyMoved.
    connect(m_vsFamilias, &ui::Grid::rowColChanged, this, &frmAdm_GeneradorFam::familyMoved);
    connect(m_vsFamilias, &ui::Grid::afterEdit, this,
            [this](int r, int c, const QString &o, const QString &n) { edited(m_vsFamilias, r, c, o, n); });
    connect(m_vsSubFamilias, &ui::Grid::afterEdit, this,
            [this](int r, int c, const QString &o, const QString &n) { edited(m_vsSubFamilias, r, c, o, n); });
    connect(m_vsSubFamilias, &ui::Grid::cellDoubleClicked, this, &frmAdm_GeneradorFam::assign);
    connect(m_vsFamilias, &ui::Grid::keyDown, this, &frmAdm_GeneradorFam::familyKey);
    connect(m_vsSubFamilias, &ui::Grid::keyDown, this, &frmAdm_GeneradorFam::subfamilyKey);
    for (ui::Grid *grid : {m_vsFamilias, m_vsSubFamilias})
        grid->installEventFilter(this);
    // Going to the subfamilies starts at the first; the window getting its
    // keys back there keeps the row the user was on.
    ui::OnEnterFromSibling(m_vsSubFamilias, [this] {
        // Row 1 is the first data row; an empty subfamily list keeps its current row.
        if (m_vsSubFamilias->dataRows() > 0)
            m_vsSubFamilias->setRow(1);
    });
}

void frmAdm_GeneradorFam::onLoad()
{
    loadFamilies();
}

// The grid that gains focus gets one background color and the grid that loses it gets the other.
// Every event is still passed on, so the filter never swallows focus changes.
bool frmAdm_GeneradorFam::eventFilter(QObject *watched, QEvent *event)
{
    auto *grid = qobject_cast<ui::Grid *>(watched);
    if (grid && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Base, report::vbColor(focused ? 0xC0FFFF : 0xFFFFFF));
        grid->setPalette(palette);
    }
    return ui::Form::eventFilter(watched, event);
}

QString frmAdm_GeneradorFam::familyName() const
{
    return m_vsFamilias->currentText(colName);
}

QString frmAdm_GeneradorFam::subfamilyName() const
{
    return m_vsSubFamilias->currentText(colName);
}

// m_familyRow records the family whose subfamilies are shown. It is reset first and then set to
// row 1 while the subfamilies are loaded explicitly, so a reload always refreshes the right grid
// even if the row number did not change.
void frmAdm_GeneradorFam::loadFamilies()
{
    Guarded([this] {
        const db::Recordset rs = RunSql(QStringLiteral("Exec qOneGetArt @Opcion='06'"));
        const auto rows = ColumnTexts(rs, {QStringLiteral("FamiliaID"), QStringLiteral("Familia")});
        m_vsFamilias->setDataRows(rows, 2);
        m_vsFamilias->autoSizeCols(1);
        m_familyRow = -1;
        if (m_vsFamilias->dataRows() > 0) {
            m_vsFamilias->setRow(1);
            m_familyRow = 1;
            loadSubfamilies();
        }
    });
}

void frmAdm_GeneradorFam::loadSubfamilies()
{
    Guarded([this] {
        // Subfamilies are asked for by the family's name, not by its id.
        const db::Recordset rs =
            RunSql(QStringLiteral("Exec qOneGetArt @Opcion='07', @Consulta=") + db::sqlText(familyName()));
        const auto rows = ColumnTexts(rs, {QStringLiteral("SubFamiliaID"), QStringLiteral("SubFamilia")});
        m_vsSubFamilias->setDataRows(rows, 2);
        m_vsSubFamilias->autoSizeCols(1);
    });
}

// A repeat of the same row, for example a move between columns, does not query again. The heading
// row 0 and an empty list load nothing.
void frmAdm_GeneradorFam::familyMoved(int row)
{
    if (row == m_familyRow)
        return;
    m_familyRow = row;
    if (row > 0 && m_vsFamilias->dataRows() > 0)
        loadSubfamilies();
}

// Answers false both when the server's answer carries a refusal, which is shown, and when the
// guarded block stops before reaching its last step.
bool frmAdm_GeneradorFam::change(const QString &sql)
{
    bool accepted = false;
    Guarded([&] {
        const db::Recordset rs = RunSql(sql);
        if (const auto refusal = RequiredRefusal(rs)) {
            ShowError(*refusal);
            return;
        }
        accepted = true;
    });
    return accepted;
}

void frmAdm_GeneradorFam::addFamily()
{
    // A cancelled or empty answer becomes an empty text, and then nothing is sent.
    const QString answer = ui::InputBox(QStringLiteral("Familia"), QStringLiteral("Familia")).value_or(QString());
    if (answer.isEmpty())
        return;
    if (change(setArt("04")
                   .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                   .text(QStringLiteral("oFamilia"), newName(answer))))
        loadFamilies();
}

void frmAdm_GeneradorFam::addSubfamily()
{
    if (m_vsFamilias->row() < 1 || m_vsFamilias->dataRows() == 0)
        return;
    // The family name is taken before the input box opens, so the subfamily goes under the family
    // that was current when "+" was pressed.
    const QString family = familyName();
    const QString answer =
        ui::InputBox(QStringLiteral("Sub Familia"), QStringLiteral("Sub Familia")).value_or(QString());
    if (answer.isEmpty())
        return;
    if (change(setArt("07")
                   .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                   .text(QStringLiteral("oFamilia"), family)
                   .text(QStringLiteral("oSubFamilia"), newName(answer))))
        loadSubfamilies();
}

void frmAdm_GeneradorFam::deleteFamily()
{
    if (m_vsFamilias->row() < 1 || m_vsFamilias->dataRows() == 0)
        return;
    // The family is identified by its name; after success the whole list reloads and moves back to
    // the first family.
    if (change(QStringLiteral("Exec qOneSetArt @Opcion = '08', @oFamilia=") + db::sqlText(familyName())))
        loadFamilies();
}

void frmAdm_GeneradorFam::deleteSubfamily()
{
    if (m_vsSubFamilias->row() < 1 || m_vsSubFamilias->dataRows() == 0)
        return;
    // The subfamily is identified by its family's name together with its own name.
    if (change(QStringLiteral("Exec qOneSetArt @Opcion = '09', @oFamilia=") + db::sqlText(familyName()) +
               QStringLiteral(", @oSubFamilia=") + db::sqlText(subfamilyName())))
        loadSubfamilies();
}

// Each edit sends one of four options: 02 for a family code, 03 for a family name, 05 for a
// subfamily code and 06 for a subfamily name. The old text identifies the record, and the other
// column's current text goes with it. Subfamily options also carry the current family name.
void frmAdm_GeneradorFam::edited(ui::Grid *grid, int row, int col, const QString &oldText, const QString &newText)
{
    if (col != colCode && col != colName)
        return;
    // Worked example: a code typed as "ABCDEFG" is cut to "ABCDE", and a name is cut to 50
    // characters. The cut text is written back into the cell before it is sent.
    const QString cut = newText.left(col == colCode ? 5 : 50);
    grid->setText(row, col, cut);
    const QString user = gLogin.gIdUsuario;
    db::Exec sql(QStringLiteral("Exec qOneSetArt"));
    if (grid == m_vsFamilias) {
        if (col == colCode)
            sql.text(QStringLiteral("Opcion"), QStringLiteral("02"))
                .text(QStringLiteral("oFamiliaID"), oldText)
                .text(QStringLiteral("nFamiliaId"), cut)
                .text(QStringLiteral("IdUsuario"), user)
                .text(QStringLiteral("oFamilia"), grid->text(row, colName));
        else
            sql.text(QStringLiteral("Opcion"), QStringLiteral("03"))
                .text(QStringLiteral("oFamiliaID"), grid->text(row, colCode))
                .text(QStringLiteral("nFamilia"), cut)
                .text(QStringLiteral("IdUsuario"), user)
                .text(QStringLiteral("oFamilia"), oldText);
    } else {
        if (col == colCode)
            sql.text(QStringLiteral("Opcion"), QStringLiteral("05"))
                .text(QStringLiteral("oSubFamiliaID"), oldText)
                .text(QStringLiteral("nSubFamiliaId"), cut)
                .text(QStringLiteral("IdUsuario"), user)
                .text(QStringLiteral("oSubFamilia"), grid->text(row, colName))
                .text(QStringLiteral("oFamilia"), familyName());
        else
            sql.text(QStringLiteral("Opcion"), QStringLiteral("06"))
                .text(QStringLiteral("oSubFamiliaID"), grid->text(row, colCode))
                .text(QStringLiteral("nSubFamilia"), cut)
                .text(QStringLiteral("IdUsuario"), user)
                .text(QStringLiteral("oSubFamilia"), oldText)
                .text(QStringLiteral("oFamilia"), familyName());
    }
    // If the change is refused or fails, the old text is restored so the grid matches the server.
    if (!change(sql))
        grid->setText(row, col, oldText);
}

// Only selected rows with an empty item code receive the pair; rows that already have one are
// skipped. All rows share one DbScope. Each cell is set and bolded right after its statement, so a
// failure partway leaves the earlier rows marked. The columns are resized in every case, but the
// window closes only on success.
void frmAdm_GeneradorFam::assign()
{
    if (!m_generator || m_vsSubFamilias->row() < 1 || m_vsSubFamilias->dataRows() == 0)
        return;
    const QString family = familyName();
    const QString subfamily = subfamilyName();
    ui::Grid *grid = m_generator->grid();
    const QList<int> rows = m_generator->selectedRows();
    const bool done = Guarded([&] {
        DbScope connection;
        for (int r : rows) {
            if (!grid->text(r, admin::gcArticulo).isEmpty())
                continue;
            Execute(db::Exec(QStringLiteral("Exec qOneGetArt"), QStringLiteral(","))
                        .text(QStringLiteral("Opcion"), QStringLiteral("10"))
                        .text(QStringLiteral("Cla1"), family)
                        .text(QStringLiteral("Cla2"), subfamily)
                        .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                        .text(QStringLiteral("CodProd"), grid->text(r, admin::gcCodigo)));
            grid->setText(r, admin::gcFamilia, family);
            grid->setText(r, admin::gcSubFamilia, subfamily);
            grid->setCellBold(r, admin::gcFamilia, true);
            grid->setCellBold(r, admin::gcSubFamilia, true);
        }
    });
    grid->autoSizeCols(1);
    if (done)
        close();
}

// Esc closes the window and Enter moves to the subfamilies, which starts there at the first row.
// Both keys are accepted so the grid does not also act on them.
void frmAdm_GeneradorFam::familyKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        m_vsSubFamilias->setFocus();
    }
}

// Esc in the subfamilies only returns to the families, so a second Esc is needed to close the
// window.
void frmAdm_GeneradorFam::subfamilyKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_vsFamilias->setFocus();
    }
}

} // namespace qinv
