/*
 * Gives the projection filters their shared pieces: a ReportFilter given the prefix IR1-, optional
 * item-range boxes, a checked list of invoice series, CSV and Excel buttons, and ProjectionLayout,
 * the portrait listing of code, article, presentation and a row of figures. Each series tick is
 * written at once under the report key with vekSetFacturas, and the box is set back when that
 * write fails. loadLists fills the series for the user; exportCsv streams a statement's rows to a
 * chosen file, and exportWorkbook shows them through the hand-over grid.
 */
#include "reports/ProjectionFilter.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/sheet/Csv.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

using report::Section;

namespace {

const QString kKeyPrefix = QStringLiteral("IR1-");

QString seriesTickSql(const QString &key, const QString &serie, bool ticked)
{
    return db::Exec(QStringLiteral("Exec vekSetFacturas"))
        .text(QStringLiteral("OPCION"), ticked ? QStringLiteral("I") : QStringLiteral("J"))
        .text(QStringLiteral("IDREPORTE"), key)
        .text(QStringLiteral("SERIE"), serie);
}

// A value as the file carries it: numbers in their plain form, texts as they came.
void writeValue(sheet::CsvWriter &csv, const db::Field &field, bool quoted)
{
    if (field.isNull()) {
        csv.empty();
        return;
    }
    if (quoted) {
        csv.quoted(field.toText());
        return;
    }
    // Only Double and Float values go through number(); integers and every other type are written
    // as their text.
    switch (field.value().typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        csv.number(field.toDouble());
        break;
    default:
        csv.plain(field.toText());
    }
}

} // namespace

ProjectionFilter::ProjectionFilter(const char *name, const QString &caption, QString csvName)
    : ReportFilter(name, caption, kKeyPrefix), m_csvName(std::move(csvName))
{
    // The grid exportWorkbook hands the rows through.
    m_vsData = addHandOverGrid(1);
}

void ProjectionFilter::addHeading(const QString &text)
{
    auto *heading = new QLabel(text);
    heading->setWordWrap(true);
    fields()->addRow(heading);
}

void ProjectionFilter::addItemBoxes()
{
    addHeading(QStringLiteral("Seleccione el rango de productos para el reporte, dejar en blanco seleccionara todos "
                              "los productos:"));
    m_first = ui::addNamedRow<QLineEdit>(fields(), QStringLiteral("Codigo Inicial:"), "IdArticuloInicial");
    m_last = ui::addNamedRow<QLineEdit>(fields(), QStringLiteral("Codigo Final:"), "IdArticuloFinal");
    // The pick list's description goes nowhere: a receiver kept out of sight.
    m_t1 = new QLineEdit(QStringLiteral("Text1"), this);
    m_t1->setObjectName(QStringLiteral("t1"));
    m_t1->hide();
    // Both code boxes take up to 20 characters, 2400 twips wide, and send their pick list's
    // description to the hidden t1.
    for (QLineEdit *box : {m_first, m_last}) {
        box->setMaxLength(20);
        box->setFixedWidth(ui::twips(2400));
        wireItemBox(box, m_t1, F1Key::Release);
    }
}

void ProjectionFilter::addSeriesList()
{
    auto *heading = new QLabel(QStringLiteral("Seleccione la(s) series de factura que desea incluir en el reporte:"));
    // Each insert goes before the body's last widget, so the series heading, the list and the
    // warehouse heading follow one another above it.
    body()->insertWidget(body()->count() - 1, heading);
    m_lvSeries = new ui::ListView;
    m_lvSeries->setObjectName(QStringLiteral("lvSeries"));
    m_lvSeries->addColumn(QStringLiteral("Serie"), 1200);
    m_lvSeries->addColumn(QStringLiteral("Descripcion"), 4200);
    m_lvSeries->setCheckBoxes(true);
    m_lvSeries->setMinimumHeight(ui::twips(1800));
    body()->insertWidget(body()->count() - 1, m_lvSeries);
    body()->insertWidget(body()->count() - 1,
                         new QLabel(QStringLiteral("Seleccione la(s) bodegas a tomar para existencias:")));
    // A tick by the user selects its row and is written to the server at once.
    connect(m_lvSeries, &ui::ListView::itemCheckedByUser, this, [this](int row, bool ticked) {
        m_lvSeries->setSelectedRow(row);
        writeTick(row, ticked);
    });
}

bool ProjectionFilter::writeTick(int row, bool ticked)
{
    // The write runs inside its own connection scope; Guarded reports whether it finished without
    // error.
    const bool written = Guarded([&] {
        DbScope connection;
        Execute(seriesTickSql(reportKey(), m_lvSeries->text(row), ticked));
    });
    // The box shows what the server holds.
    m_lvSeries->setChecked(row, written ? ticked : !ticked);
    // A tick on a series whose write fails leaves the box unticked and returns false.
    return written;
}

QPushButton *ProjectionFilter::addCsvButton()
{
    QPushButton *button = addButton("cCSV", QStringLiteral("CSV"));
    button->setToolTip(QStringLiteral("Texto separado por comas"));
    return button;
}

QPushButton *ProjectionFilter::addExcelButton()
{
    return addButton("cExcel", QStringLiteral("Excel"));
}

QString ProjectionFilter::firstCode() const
{
    return m_first->text();
}

QString ProjectionFilter::lastCode() const
{
    return m_last->text();
}

void ProjectionFilter::loadLists()
{
    Guarded([this] {
        DbScope connection;
        std::vector<QStringList> rows;
        // Option B lists the series for the logged-in user; null series or descriptions become
        // empty texts.
        for (db::Recordset rs = Execute(QStringLiteral("Exec vekGetFacturas @Opcion = 'B', @IdUsuario=") +
                                        db::sqlText(gLogin.gIdUsuario));
             !rs.eof(); rs.moveNext())
            rows.push_back(
                {rs.field(QStringLiteral("Serie")).textOr({}), rs.field(QStringLiteral("Descripcion")).textOr({})});
        m_lvSeries->fillChecked(rows, {});
    });
}

QStringList ProjectionFilter::closingDrops(const QString &key) const
{
    // The one vekSetFacturas call, option K, for the report key given.
    return {db::Exec(QStringLiteral("Exec vekSetFacturas"))
                .text(QStringLiteral("IDREPORTE"), key)
                .text(QStringLiteral("OPCION"), QStringLiteral("K"))};
}

void ProjectionFilter::exportCsv(const QString &statement, const QStringList &columns)
{
    Guarded([&] {
        const QString path = AskCsvPath(m_csvName);
        // An empty path means no file was chosen: nothing is written or shown.
        if (path.isEmpty())
            return;
        sheet::CsvWriter csv(path);
        // The header line is the column names, in the same order as each row's values.
        csv.line(columns);
        {
            DbScope connection;
            for (db::Recordset rs = Execute(statement); !rs.eof(); rs.moveNext()) {
                for (const QString &column : columns) {
                    // Articulo and Presentacion are always quoted as text, whatever type the
                    // server returns.
                    const bool text = column == QLatin1String("Articulo") || column == QLatin1String("Presentacion");
                    writeValue(csv, rs.field(column), text);
                }
                csv.endLine();
            }
        }
        // The connection scope has ended before the file is closed and the message shown.
        csv.close();
        ShowInfo(QStringLiteral("Archivo generado exitosamente"));
    });
}

void ProjectionFilter::exportWorkbook(const QString &statement)
{
    showInWorkbook(m_vsData, statement, m_csvName);
}

ProjectionLayout::ProjectionLayout(const QString &name, const QString &title, const QString &caption, int sideMargin,
                                   const QStringList &figures, const QStringList &fields)
    : FrameLayout(name, {.orientation = QPageLayout::Portrait,
                         .leftMargin = sideMargin,
                         .rightMargin = sideMargin,
                         .shading = RowShading::Kept})
{
    // 12240 twips is the portrait page width, so with sideMargin 720 the frame is 10800 wide.
    const int width = 12240 - 2 * sideMargin;
    setPreviewCaption(caption);
    Section &rh = reportHeader();
    rh.setHeight(1440);
    addCompanyBlock(rh, width, title);
    // Range and dates sit right of the logo, under the title that ends at 740.
    rh.addLabel(QStringLiteral("lRango"), {1560, 800, width - 1560, 240}).size(9).bold();
    rh.addLabel(QStringLiteral("lFechas"), {1560, 1060, width - 1560, 240}).size(9).bold();
    addExportFlag(rh);

    Section &ph = pageHeader();
    ph.setHeight(320);
    Section &d = detail();
    constexpr int rowHeight = 240;
    d.setHeight(rowHeight);
    // Adds a caption named "l" plus the field above a detail field of that name; figures get
    // #,##0.00 and right alignment.
    const auto column = [&](const QString &captionText, const QString &field, int x, int w, bool number) {
        const Qt::Alignment align = number ? Qt::AlignRight : Qt::AlignLeft;
        ph.addLabel(QLatin1Char('l') + field, {x, 20, w, rowHeight}, captionText)
            .font(QStringLiteral("Arial"), 7, true)
            .align(align);
        d.addField(field, {x, 0, w, rowHeight}, field, number ? QStringLiteral("#,##0.00") : QString())
            .font(QStringLiteral("Arial"), 7)
            .align(align);
    };
    // The figures share what the texts leave, from the right edge.
    constexpr int figureWidth = 1100;
    // With width 10800 and three figures: figuresLeft 7380, articleWidth (7380 - 1600) * 6 / 10 =
    // 3468, the presentation at 5018 and 2312 wide, figures at 7420, 8560 and 9700, the last
    // ending at 10800.
    const int figuresLeft = width - int(figures.size()) * (figureWidth + 40);
    const int articleWidth = (figuresLeft - 1500 - 100) * 6 / 10;
    column(QStringLiteral("CODIGO"), QStringLiteral("IDARTICULO"), 0, 1450, false);
    column(QStringLiteral("ARTICULO"), QStringLiteral("ARTICULO"), 1500, articleWidth, false);
    column(QStringLiteral("PRESENTACION"), QStringLiteral("PRESENTACION"), 1550 + articleWidth,
           figuresLeft - 1600 - articleWidth, false);
    // figures and fields are paired by index, so fields needs at least as many entries as figures.
    for (qsizetype i = 0; i < figures.size(); ++i)
        column(figures[i], fields[i], figuresLeft + int(i) * (figureWidth + 40) + 40, figureWidth, true);
    ph.addLine(QStringLiteral("lnCaptions"), 0, 290, width, 290);
    addPageFooter(width);
    // The report footer only draws the closing line under the last row.
    reportFooter().setHeight(60);
    reportFooter().addLine(QStringLiteral("lnFin"), 0, 30, width, 30);
}

} // namespace qinv
