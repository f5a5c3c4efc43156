/*
 * Builds and fills the replenishment console: fixed per-presentation columns followed by six
 * number columns for each agency the user may see, with one row per presentation. SetCols, run at
 * load, asks the server (option 04) for the agencies and records the lookups: m_groupCols from
 * agency to its first column, and m_keyCols plus each column's key from "agency,code" to a column,
 * with "0,Ex" pointing at the centre's stock column. A full load, run when the single-shot Timer1
 * fires, reads option 05 with the query text and family held in two hidden labels; the records of
 * one presentation, one per agency, fold into a single row found through m_rowOf. GetOneItem
 * redraws one existing row from option 08, double-clicking an agency's stock opens
 * frmMov_AgenciasResurtidoTR, and the description width is kept per user in the INI file.
 */
#include "replenishment/frmMov_AgenciasResurtido.h"

#include <algorithm>
#include <cmath>

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ini/Ini.h"
#include "platform/report/Shading.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridBlock.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "replenishment/frmMov_AgenciasResurtidoCFG.h"
#include "replenishment/frmMov_AgenciasResurtidoFiltro.h"
#include "replenishment/frmMov_AgenciasResurtidoTR.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// The six figures of an agency's group, in the order of its columns, and the
// answer column each one is read from.
struct GroupCode {
    // code is the header suffix and key part of the column; source is the answer field its value
    // comes from.
    const char *code;
    const char *source;
};
constexpr GroupCode kCodes[] = {{"Ma", "Maximo"},      {"Mi", "Minimo"},   {"Ex", "Existencia"},
                                {"Pp", "Preparacion"}, {"Tr", "Transito"}, {"Re", "Resurtido"}};
// Positions in kCodes, so kEx and kRe also pick the stock and replenishment entries of
// AgencyColumns::source.
constexpr int kEx = 2;
constexpr int kRe = 5;

struct FixedColAgenciasResurtido {
    const char *caption;
    int width; // twips; 0 = hidden
    bool right;
};
// Entry c describes grid column c; a width of 0 hides the column, which keeps the id, code and the
// three parts of the description in the grid without showing them.
constexpr FixedColAgenciasResurtido kFixedAgenciasResurtido[] = {{"", 360, false},
                               {"IdPresentacion", 0, false},
                               {"Codigo", 1155, false},
                               {"Descripcion", 1095, false},
                               {"IdPresentacion", 0, false},
                               {"Codigo", 0, false},
                               {"Articulo", 0, false},
                               {"Presentacion", 0, false},
                               {"Proveedor", 0, false},
                               {"Existencia CD", 1080, true},
                               {"Reservado", 1140, true},
                               {"Disponible", 1140, true},
                               {"Total RE", 825, true}};

// Wide enough for a header such as "AG-Ma" and a quantity in the thousands.
constexpr int kAgencyColWidth = 765;

// Each value goes through report::vbColor before it reaches a cell.
constexpr quint32 kCdShort = 0xC0E0FF;   // the centre holds less than the agencies need
constexpr quint32 kExMarked = 0xFFFFC0;  // PColor 1 on an agency's stock
constexpr quint32 kReUrgent = 0xC0C0FF;  // PColor 2 with something to replenish
constexpr quint32 kReDue = 0x00FFFF;     // something to replenish
constexpr quint32 kReNothing = 0xFFFFFF; // nothing to replenish, after a one-row refresh

// Quantities are shown in whole units, cut toward zero; "+ 0.0" keeps a -0.5
// from showing as "-0".
double whole(double value)
{
    // Examples: 12.8 shows as 12, -3.6 as -3, and -0.4 as 0.
    return std::trunc(value) + 0.0;
}

QString agencyKey(const QString &agency, const char *code)
{
    // Agency "5" and code "Ma" give "5,Ma", the same form as the column keys that
    // cellDoubleClicked splits at the comma.
    return agency + QLatin1Char(',') + QLatin1String(code);
}

// The answer columns of one agency's record, looked up once per answer.
struct AgencyColumns {
    int idAgencia;
    int pColor;
    int source[6];

    // source[c] follows the order of kCodes, so source[kRe] is the column of Resurtido.
    explicit AgencyColumns(const db::Recordset &rs)
        : idAgencia(rs.requiredColumn(QStringLiteral("IdAgencia"))), pColor(rs.requiredColumn(QStringLiteral("PColor")))
    {
        for (int c = 0; c < 6; ++c)
            source[c] = rs.requiredColumn(QLatin1String(kCodes[c].source));
    }
};

// The design width, or more where the heading would not fit in it on this
// desktop's font; the description keeps its width, which the user sets.
void fitHeading(ui::Grid &g, int col, int twips)
{
    // A header hint of 900 twips against a design width of 765 sets 900; a hint of 500 keeps 765.
    g.setColWidthTwips(col, std::max(twips, ui::toTwips(g.horizontalHeader()->sectionSizeHint(col))));
}

// A full load's cells of one record in its agency's group, from column `group`.
void writeGroup(ui::Grid &g, int row, int group, bool centre, const db::Recordset &rs, const AgencyColumns &ac)
{
    // PColor arrives as a number and is cut to a whole one: 1 marks the stock cell, 2 makes a due
    // replenishment urgent.
    const qint64 pColor = qint64(ParseAmount(rs.field(ac.pColor)));
    for (int c = 0; c < 6; ++c) {
        // The centre's own stock is column 9, written from ExistenciaCD.
        if (c == kEx && centre)
            continue;
        const int col = group + c;
        g.setValue(row, col, whole(ParseAmount(rs.field(ac.source[c]))));
        // Stock is always bold; only PColor 1 changes its background here.
        if (c == kEx) {
            g.setCellBold(row, col, true);
            if (pColor == 1)
                g.setCellBackColor(row, col, report::vbColor(kExMarked));
        } else if (c == kRe) {
            // The quantity before truncation: half a unit is still due.
            if (ParseAmount(rs.field(ac.source[kRe])) > 0)
                g.setCellBackColor(row, col, report::vbColor(pColor == 2 ? kReUrgent : kReDue));
        }
    }
}

} // namespace

frmMov_AgenciasResurtido::frmMov_AgenciasResurtido()
{
    setObjectName(QStringLiteral("frmMov_AgenciasResurtido"));
    setCaption(QStringLiteral("Consola de Resurtido"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    QToolBar *toolbar = ui::AddToolbar(layout);
    ui::AddToolButtons(
        toolbar, this,
        {{"F", QStringLiteral("Filtro"), QStringLiteral("Cargar Información"), QStyle::SP_FileDialogContentsView,
          [this] { openFilter(); }},
         {"C", QStringLiteral("Configuracion"), QStringLiteral("Configurar Datos"), QStyle::SP_FileDialogDetailedView,
          [this] { openConfiguration(); }},
         {"E", QStringLiteral("Exportar"), QStringLiteral("Exportar a Excel"), QStyle::SP_DialogSaveButton,
          [this] { exportExcel(); }},
         {"S", QStringLiteral("Salir"), QStringLiteral("Menu Principal"), QStyle::SP_DialogCloseButton, {}}});

    // The label lies under the grid and shows while the grid is hidden for a load.
    auto *stack = new QGridLayout;
    m_label1 = ui::named<QLabel>("Label1", QStringLiteral("CARGANDO DATOS"));
    QFont big = m_label1->font();
    big.setPointSize(24);
    big.setBold(true);
    m_label1->setFont(big);
    m_label1->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_label1, 0, 0);
    m_vsData = ui::named<ui::Grid>("vsData");
    // Added after the label in the same cell, the grid covers it until timerFired hides the grid.
    stack->addWidget(m_vsData, 0, 0);
    layout->addLayout(stack, 1);

    QFont tahoma = m_vsData->font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    m_vsData->setFont(tahoma);
    // Word wrap lets the description cell, three texts joined by carriage returns, show on several
    // lines once rows are sized.
    m_vsData->setWordWrap(true);
    m_vsData->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(m_vsData, &ui::Grid::cellDoubleClicked, this, &frmMov_AgenciasResurtido::cellDoubleClicked);
    connect(m_vsData, &ui::Grid::colResized, this, &frmMov_AgenciasResurtido::columnResized);

    // What the filter window hands over; never shown.
    m_tConsulta = ui::named<QLabel>("tConsulta", this);
    m_tConsulta->hide();
    m_tFamilia = ui::named<QLabel>("tFamilia", this);
    m_tFamilia->hide();

    // The load runs once, two seconds after the timer is started; timerFired still stops it first.
    m_timer1 = ui::named<QTimer>("Timer1", this);
    m_timer1->setInterval(2000);
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, this, &frmMov_AgenciasResurtido::timerFired);

    auto *sb01 = ui::addNamed<QStatusBar>(layout, "sb01");
    m_panel1 = ui::named<QLabel>("Panel1");
    m_panel1->setMinimumWidth(ui::twips(3600));
    sb01->addWidget(m_panel1);

    resize(ui::twips(15360), ui::twips(9000));
}

void frmMov_AgenciasResurtido::onLoad()
{
    Guarded([this] { SetCols(); });
    // The remembered description width is read from the "Resurtido" section under the user's id;
    // the default "0" means none, and applyRememberedWidth then leaves the width alone.
    m_rememberedWidth = int(ParseAmount(
        ReadIniValue(gConnections.gIniFile, QStringLiteral("Resurtido"), gLogin.gIdUsuario, QStringLiteral("0"))));
}

QString frmMov_AgenciasResurtido::statusText() const
{
    return m_panel1->text();
}

void frmMov_AgenciasResurtido::SetCols()
{
    // The three maps are emptied and the grid cut to its header row, so a second call rebuilds the
    // agency columns from scratch.
    m_rowOf.clear();
    m_keyCols.clear();
    m_groupCols.clear();
    ui::Grid &g = *m_vsData;
    g.setRows(1);
    g.setCols(FirstAgencyCol);
    for (int c = 0; c < FirstAgencyCol; ++c) {
        const FixedColAgenciasResurtido &f = kFixedAgenciasResurtido[c];
        g.setText(0, c, QLatin1String(f.caption));
        g.setColKey(c, {});
        g.setColHidden(c, f.width == 0);
        // The description always takes its design width, without fitHeading, and a width
        // remembered by the user is only applied after a load; other shown columns grow to fit
        // their headers.
        if (c == ColDescripcion)
            g.setColWidthTwips(c, f.width);
        else if (f.width)
            fitHeading(g, c, f.width);
        if (f.right)
            g.setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // Among the fixed columns only Total RE is typed as a number; the other figures are
        // right-aligned but typed as text.
        g.setColDataType(c, c == ColTotalRe ? ui::Grid::DataType::Number : ui::Grid::DataType::Text);
    }
    // The centre's stock column carries the key "0,Ex"; entered before any agency, it wins over
    // the Ex column of an agency "0", so keyCol("0", "Ex") lands here.
    g.setColKey(ColExistenciaCD, QStringLiteral("0,Ex"));
    m_keyCols.insert(QStringLiteral("0,Ex"), ColExistenciaCD);

    db::Recordset rs = RunSql(QStringLiteral("Exec vekGetAgenciasResurtido @Opcion='04', @IdUsuario=") +
                              db::sqlText(gLogin.gIdUsuario));
    for (; !rs.eof(); rs.moveNext()) {
        const QString agency = rs[QStringLiteral("IdAgencia")].toText();
        const QString initials = rs[QStringLiteral("Inicial")].textOr({});
        // A repeated agency still gets six more columns, but both maps keep its first group, so
        // the loads write only to the first one.
        if (!m_groupCols.contains(agency))
            m_groupCols.insert(agency, g.cols());
        for (const GroupCode &code : kCodes) {
            const int col = g.cols();
            g.setCols(col + 1);
            g.setColDataType(col, ui::Grid::DataType::Number);
            g.setColKey(col, agencyKey(agency, code.code));
            // The header is the agency's initials and the code, such as "AG-Ma"; a null initial
            // gives "-Ma".
            g.setText(0, col, initials + QLatin1Char('-') + QLatin1String(code.code));
            g.setColAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
            fitHeading(g, col, kAgencyColWidth);
            if (!m_keyCols.contains(agencyKey(agency, code.code))) // the first column of a key wins
                m_keyCols.insert(agencyKey(agency, code.code), col);
        }
    }
}

int frmMov_AgenciasResurtido::keyCol(const QString &agency, const QString &code) const
{
    // Returns -1 when the pair names no column, for example an agency not loaded by SetCols.
    return m_keyCols.value(agency + QLatin1Char(',') + code, -1);
}

void frmMov_AgenciasResurtido::timerFired()
{
    m_timer1->stop();
    // Hiding the grid uncovers the loading label, and the repaint draws it before the load blocks
    // the window.
    m_vsData->hide();
    repaint();
    Guarded([this] { GetDataResurtido(); });
    // Also after a failed load: the grid is never left hidden.
    m_vsData->show();
}

void frmMov_AgenciasResurtido::GetDataResurtido()
{
    // Rows and the row map are emptied together so no id points at a row of the previous load; an
    // empty answer ends with an empty grid.
    m_vsData->clearRows();
    m_rowOf.clear();
    db::Recordset rs =
        RunSql(QStringLiteral("EXEC vekGetAgenciasResurtido @Opcion='05', @IdUsuario=") +
               db::sqlText(gLogin.gIdUsuario) + QStringLiteral(", @Consulta=") + db::sqlText(m_tConsulta->text()) +
               QStringLiteral(", @IdFamilia=") + db::sqlText(m_tFamilia->text()));
    if (rs.eof())
        return;
    fillGrid(rs);
}

void frmMov_AgenciasResurtido::fillGrid(db::Recordset &rs)
{
    ui::Grid &g = *m_vsData;
    const int idCol = rs.requiredColumn(QStringLiteral("IdPresentacion"));
    const int codigoCol = rs.requiredColumn(QStringLiteral("IdArticulo"));
    const int descCol = rs.requiredColumn(QStringLiteral("Descripcion"));
    const int presCol = rs.requiredColumn(QStringLiteral("Presentacion"));
    const int provCol = rs.requiredColumn(QStringLiteral("Proveedor"));
    const int cdCol = rs.requiredColumn(QStringLiteral("ExistenciaCD"));
    const int resCol = rs.requiredColumn(QStringLiteral("Reservado"));
    const int dispCol = rs.requiredColumn(QStringLiteral("Disponible"));
    const AgencyColumns ac(rs);
    const QColor cdShort = report::vbColor(kCdShort);

    // n drives the progress text only; i counts records from 1, and the text changes every 250
    // records and at the last, so with n = 600 at 250, 500 and 600.
    const int n = rs.recordCount();
    m_rowOf.reserve(n);
    for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
        const qint64 id = rs.field(idCol).toInt();
        // The first record of a presentation creates its row; later ones, one per further agency,
        // only add to it, so the fixed cells come from that first record alone.
        int row = m_rowOf.value(id, -1);
        if (row < 0) {
            const QString codigo = rs.field(codigoCol).textOr({});
            const QString desc = rs.field(descCol).textOr({});
            const QString pres = rs.field(presCol).textOr({});
            const QString prov = rs.field(provCol).textOr({});
            QVariantList cells;
            cells.reserve(FirstAgencyCol);
            // Column 0 stays empty, the shown description joins description, presentation and
            // supplier with carriage returns, the hidden columns keep the parts apart, and Total
            // RE starts at "0.00".
            cells << QVariant() << id << codigo << QString(desc + QLatin1Char('\r') + pres + QLatin1Char('\r') + prov)
                  << id << codigo << desc << pres << prov << whole(ParseAmount(rs.field(cdCol)))
                  << whole(ParseAmount(rs.field(resCol))) << whole(ParseAmount(rs.field(dispCol)))
                  << QStringLiteral("0.00");
            row = g.addRow(cells);
            m_rowOf.insert(id, row);
        }
        const double resurtido = ParseAmount(rs.field(ac.source[kRe]));
        // Each record adds its truncated replenishment: agencies with 3.7 and 5.2 make a total of
        // 3 + 5 = 8.
        const double total = ParseAmount(g.value(row, ColTotalRe)) + whole(resurtido);
        g.setValue(row, ColTotalRe, total);
        // Tested after every addition; once coloured, the cell stays so for the load.
        if (ParseAmount(g.value(row, ColExistenciaCD)) < total)
            g.setCellBackColor(row, ColExistenciaCD, cdShort);

        // The centre is the agency "0"; writeGroup skips its stock, already written to the
        // centre's column from ExistenciaCD.
        const QString agency = rs.field(ac.idAgencia).toText();
        // An agency without a group counts toward the total only.
        if (const int group = m_groupCols.value(agency, -1); group >= 0)
            writeGroup(g, row, group, agency == QLatin1String("0"), rs, ac);
        // The progress text moves every few hundred records, not at every one.
        if (i % 250 == 0 || i == n)
            showStatus(i, n);
    }
    // Updates are off while the remembered width is set, so the grid is redrawn once afterwards.
    g.setUpdatesEnabled(false);
    applyRememberedWidth();
    g.setUpdatesEnabled(true);
    // Only the code and the three-line description can be taller than one line.
    g.autoSizeRows(ColCodigo, ColDescripcion);
}

void frmMov_AgenciasResurtido::showStatus(int position, int count)
{
    // The counts are written with the "##,##0" pattern, giving a text such as "Cargando 250 de
    // 600"; the repaint shows it while the load loop keeps the window busy.
    const QString pattern = QStringLiteral("##,##0");
    m_panel1->setText(QStringLiteral("Cargando ") + format::VbFormat(QVariant(position), pattern) +
                      QStringLiteral(" de ") + format::VbFormat(QVariant(count), pattern));
    m_panel1->repaint();
}

void frmMov_AgenciasResurtido::applyRememberedWidth()
{
    // A width of zero or less, as when nothing was saved, leaves the current width.
    if (m_rememberedWidth > 0)
        m_vsData->setColWidthTwips(ColDescripcion, m_rememberedWidth);
}

// Refreshes one row from option 08 and changes nothing when the presentation has no row from the
// last full load or the answer is empty. Unlike fillGrid, it writes through keyCol, so the
// centre's stock reaches the centre's column through "0,Ex", and it resets colours that no longer
// apply.
void frmMov_AgenciasResurtido::GetOneItem(qint32 idPresentacion)
{
    db::Recordset rs =
        RunSql(QStringLiteral("EXEC vekGetAgenciasResurtido @Opcion='08', @IdUsuario=") +
               db::sqlText(gLogin.gIdUsuario) + QStringLiteral(", @IdPresentacion=") + db::sqlNum(idPresentacion));
    const int row = m_rowOf.value(idPresentacion, -1);
    if (row < 0 || rs.eof())
        return;
    ui::Grid &g = *m_vsData;
    const AgencyColumns ac(rs);
    // The total is rebuilt from this answer alone, not added to the shown one.
    double total = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString agency = rs.field(ac.idAgencia).toText();
        const qint64 pColor = qint64(ParseAmount(rs.field(ac.pColor)));
        const double resurtido = ParseAmount(rs.field(ac.source[kRe]));
        total += whole(resurtido);
        for (int c = 0; c < 6; ++c) {
            const int col = keyCol(agency, QLatin1String(kCodes[c].code));
            if (col < 0)
                continue;
            g.setValue(row, col, whole(ParseAmount(rs.field(ac.source[c]))));
            if (c == kEx) {
                g.setCellBold(row, col, true);
                // The centre's stock cell is skipped here; its colour is decided from the total at
                // the end.
                if (col != ColExistenciaCD)
                    g.setCellBackColor(row, col, pColor == 1 ? report::vbColor(kExMarked) : QColor());
            } else if (c == kRe) {
                // A replenishment of zero or less turns the cell white, replacing a colour from an
                // earlier load.
                g.setCellBackColor(row, col,
                                   report::vbColor(resurtido <= 0 ? kReNothing
                                                   : pColor == 2  ? kReUrgent
                                                                  : kReDue));
            }
        }
    }
    g.setValue(row, ColTotalRe, total);
    // Unlike a full load, the shortage colour is also removed when the centre's stock covers the
    // new total.
    g.setCellBackColor(row, ColExistenciaCD,
                       ParseAmount(g.value(row, ColExistenciaCD)) < total ? report::vbColor(kCdShort) : QColor());
}

void frmMov_AgenciasResurtido::columnResized(int col, int twips)
{
    // Only the description's width is remembered; it is written to the INI file at every resize of
    // that column.
    if (col != ColDescripcion)
        return;
    m_rememberedWidth = twips;
    WriteIniValue(gConnections.gIniFile, QStringLiteral("Resurtido"), gLogin.gIdUsuario, QString::number(twips));
}

void frmMov_AgenciasResurtido::exportExcel()
{
    Guarded([this] {
        // The block includes the header row and starts at ColIdPresentacion, so the columns before
        // it are left out.
        ui::ShowGridBlock(*m_vsData, 0, ColIdPresentacion, m_vsData->rows() - 1, m_vsData->cols() - 1,
                          QStringLiteral("Consola de Resurtido"));
    });
}

void frmMov_AgenciasResurtido::cellDoubleClicked(int row, int col)
{
    // Fixed columns other than the centre's stock have empty keys, so a double-click on them does
    // nothing.
    const QString key = m_vsData->colKey(col);
    if (key.isEmpty())
        return;
    const QString agency = key.section(QLatin1Char(','), 0, 0);
    // Only stock columns open the window, and only on a data row: the header row and an empty grid
    // are refused.
    if (key.section(QLatin1Char(','), 1, 1) != QLatin1String("Ex") || row < 1 || m_vsData->dataRows() == 0)
        return;
    auto &assistant = ui::form<frmMov_AgenciasResurtidoTR>();
    // Hands over the row's search id, code and the three-line description text with the agency of
    // the clicked column, then reads that window's agencies before showing it.
    assistant.handOver(this, m_vsData->text(row, ColSearchId), m_vsData->text(row, ColCodigo),
                       m_vsData->text(row, ColDescripcion), agency);
    Guarded([&assistant] { assistant.getAgencias(); });
    assistant.showForm();
}

void frmMov_AgenciasResurtido::openFilter()
{
    auto &filter = ui::form<frmMov_AgenciasResurtidoFiltro>();
    filter.setConsole(this);
    // The console is disabled while the filter is open and enabled and focused again when it
    // closes.
    filter.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmMov_AgenciasResurtido::openConfiguration()
{
    auto &cfg = ui::form<frmMov_AgenciasResurtidoCFG>();
    cfg.setConsole(this);
    // The configuration window opens without disabling the console.
    cfg.showForm();
}

} // namespace qinv
