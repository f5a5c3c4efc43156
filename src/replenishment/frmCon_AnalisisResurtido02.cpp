/*
 * Shows the replenishment analysis in one grid: column 0 left blank, thirteen fixed columns from
 * kFixed, then one number column per month added by AddColumnasMeses. Each load runs the statement
 * kept in the hidden rQuery label and maps every grid column to a named answer field, the fixed
 * ones by kFixed and the months as M_<month>_<year>, so the month list must be set before the
 * first load. The rows go out either as a grid block for a spreadsheet or as a CSV file with texts
 * quoted and amounts written as numbers.
 */
#include "replenishment/frmCon_AnalisisResurtido02.h"

#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/sheet/Csv.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridBlock.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

const QString kAmount = QStringLiteral("##,##0.00");
const QString kName = QStringLiteral("Analisis de Resurtido");

struct FixedCol {
    const char *header;
    const char *source;
    bool number;
};
// Entry c - 1 fills grid column c, so these thirteen entries take columns 1 to 13 and the months
// start at FirstMonthCol.
constexpr FixedCol kFixed[] = {{"SKU", "IdPresentacion", false},    {"Codigo", "IdArticulo", false},
                               {"Articulo", "Descripcion", false},  {"Tipo", "Tipo", false},
                               {"Empaque", "Empaque", false},       {"Medida", "Medida", false},
                               {"Proveedor", "Proveedor", false},   {"Ventas", "Ventas", true},
                               {"Promedio", "PromedioSCero", true}, {"Existencia", "Existencia", true},
                               {"Reservado", "Reservado", true},    {"Cobertura", "Cobertura", true},
                               {"Pedido", "Pedido", true}};
constexpr int kLastText = 7; // columns 2 to 7 are texts, quoted in the CSV file

} // namespace

frmCon_AnalisisResurtido02::frmCon_AnalisisResurtido02()
{
    setObjectName(QStringLiteral("frmCon_AnalisisResurtido02"));
    setCaption(kName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    QToolBar *toolbar = ui::AddToolbar(layout);
    ui::AddToolButtons(toolbar, this,
                       {{"XLS", QStringLiteral("Excel"), QStringLiteral("Exportar a Excel"),
                         QStyle::SP_FileDialogDetailedView, [this] { ExportExcel(); }},
                        {"CSV", QStringLiteral("CSV"), QStringLiteral("Exportar a CSV"), QStyle::SP_DialogSaveButton,
                         [this] { ExportCsv(); }},
                        {"S", QStringLiteral("Salida"), QStringLiteral("Salida"), QStyle::SP_DialogCloseButton, {}}});
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    // Never shown; it only carries the statement handed over by the filter window.
    m_rQuery = ui::named<QLabel>("rQuery", this);
    m_rQuery->hide();

    ui::Grid &g = *m_vsData;
    // Column 0 keeps no header and a narrow width; the fixed headers start at column 1.
    g.setCols(FirstMonthCol);
    g.setColWidthTwips(0, 240);
    for (int c = 1; c < FirstMonthCol; ++c) {
        const FixedCol &f = kFixed[c - 1];
        g.setText(0, c, QLatin1String(f.header));
        if (f.number) {
            g.setColDataType(c, ui::Grid::DataType::Number);
            g.setColFormat(c, kAmount);
        }
    }
    g.setColAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    resize(ui::twips(14400), ui::twips(7200));
}

// For 11, 2023 to 2, 2024 the list is 11.2023, 12.2023, 01.2024, 02.2024; within one year, 3 to 5
// gives three months. The second branch always uses firstYear + 1, which with the filter's
// twelve-month cap covers every range the filter accepts.
void frmCon_AnalisisResurtido02::AddColumnasMeses(int firstMonth, int firstYear, int lastMonth, int lastYear)
{
    m_months.clear();
    // A range over two years runs to December, then from January of the next year.
    if (lastYear > firstYear) {
        for (int m = firstMonth; m <= 12; ++m)
            m_months.emplace_back(m, firstYear);
        for (int m = 1; m <= lastMonth; ++m)
            m_months.emplace_back(m, firstYear + 1);
    } else {
        for (int m = firstMonth; m <= lastMonth; ++m)
            m_months.emplace_back(m, firstYear);
    }
    ui::Grid &g = *m_vsData;
    // Cutting back to the fixed columns drops the months of an earlier call before the new ones
    // are added.
    g.setCols(FirstMonthCol);
    for (const auto &[month, year] : m_months) {
        const int col = g.cols();
        g.setCols(col + 1);
        g.setColDataType(col, ui::Grid::DataType::Number);
        g.setColFormat(col, kAmount);
        // Month 3 of 2024 gets the header "03.2024", while its answer field is read as "M_3_2024"
        // without the leading zero.
        g.setText(0, col, QStringLiteral("%1.%2").arg(month, 2, 10, QLatin1Char('0')).arg(year));
    }
}

void frmCon_AnalisisResurtido02::onActivate()
{
    // Every activation after another window of the program, as the rows may have changed.
    LoadAnalisisResurtido();
}

void frmCon_AnalisisResurtido02::LoadAnalisisResurtido()
{
    ui::Grid &g = *m_vsData;
    g.clearRows();
    Guarded([&] {
        const db::Recordset rs = RunSql(m_rQuery->text());
        std::vector<int> sources;
        for (const FixedCol &f : kFixed)
            sources.push_back(rs.requiredColumn(QLatin1String(f.source)));
        for (const auto &[month, year] : m_months)
            sources.push_back(rs.requiredColumn(QStringLiteral("M_%1_%2").arg(month).arg(year)));
        // Each answer row becomes one grid row with an empty cell 0, then the fields in the order
        // of sources, which is the grid's column order.
        for (const QVariantList &row : rs.rows()) {
            QVariantList cells;
            cells.reserve(int(sources.size()) + 1);
            cells << QVariant();
            // Source index c below kLastText means the first seven fixed fields, SKU to Proveedor,
            // which are stored as text; every later field, fixed figures and months alike, keeps
            // its own type.
            for (size_t c = 0; c < sources.size(); ++c) {
                const QVariant &v = row[sources[c]];
                // Texts as returned, Null as empty; numbers kept as numbers for their format.
                if (c < size_t(kLastText))
                    cells << (v.isNull() ? QString() : v.toString());
                else
                    cells << v;
            }
            g.addRow(cells);
        }
    });
    g.autoSizeCols(1);
    showMaximized();
    ui::activate(this);
}

// The block starts at row 0, so the headers go with the data, and at column 1, leaving the blank
// column 0 out.
void frmCon_AnalisisResurtido02::ExportExcel()
{
    Guarded([this] { ui::ShowGridBlock(*m_vsData, 0, 1, m_vsData->rows() - 1, m_vsData->cols() - 1, kName); });
}

// An empty path from the dialog ends the export with no file written.
void frmCon_AnalisisResurtido02::ExportCsv()
{
    Guarded([this] {
        const QString path = AskCsvPath(kName);
        if (path.isEmpty())
            return;
        const ui::Grid &g = *m_vsData;
        sheet::CsvWriter csv(path);
        QStringList header;
        for (int c = 1; c < g.cols(); ++c)
            header << g.text(0, c);
        csv.line(header);
        for (int r = 1; r < g.rows(); ++r) {
            // Column 1 is unquoted, columns 2 to 7 quoted, and every later column, whose text is
            // formatted as "##,##0.00", is parsed back into a number, so "1,234.50" is written as
            // the number 1234.5.
            csv.plain(g.text(r, 1));
            for (int c = 2; c <= kLastText; ++c)
                csv.quoted(g.text(r, c));
            for (int c = kLastText + 1; c < g.cols(); ++c)
                csv.number(ParseAmount(g.text(r, c)));
            csv.endLine();
        }
        csv.close();
        ShowInfo(QStringLiteral("Archivo generado exitosamente"));
    });
}

} // namespace qinv
