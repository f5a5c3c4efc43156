// The balance report: its statement and titles, the captions on every page,
// and the export that holds them once.
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Shading.h"
#include "platform/sheet/Workbook.h"
#include "reports/frmRep_BalanceSaldos.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Every statement in this file carries this key. Its digits are the fixture's server clock as day,
// month, year, hours, minutes and seconds, and it ends with the signed-in user.
const QString kKey = QStringLiteral("IR4-12102026153005-U01");
// Three text columns, then fourteen numeric ones, which balanceRows fills in this order.
const QStringList kColumns = {"IDARTICULO", "DESCRIPCION", "TIPO",   "SALDO_I", "E_COM",  "E_IMP",
                              "E_TRAS",     "E_AJU",       "E_OTRA", "T_E",     "S_VTA",  "S_EXP",
                              "S_TRAS",     "S_AJU",       "S_OTRA", "T_S",     "SALDO_F"};

// Builds rows with codes padded to three digits (A001 up to A100). Numeric column c of row i holds
// i*100+c, so SALDO_F, the fourteenth (c=13), is 113 for row 1 and 213 for row 2.
std::vector<QVariantList> balanceRows(int count)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= count; ++i) {
        QVariantList row{QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("ARTICULO %1").arg(i),
                         QStringLiteral("KG")};
        for (int c = 0; c < 14; ++c)
            row << double(i * 100 + c);
        rows.push_back(row);
    }
    return rows;
}

class BalanceTest : public ReportFilterTest {
protected:
    void SetUp() override
    {
        ReportFilterTest::SetUp();
        // Three rows by default; the caption test scripts a hundred.
        server.on(QStringLiteral("vekRepInventario")).rows(kColumns, balanceRows(3));
    }
    frmRep_BalanceSaldos &openFilter()
    {
        auto &w = open<frmRep_BalanceSaldos>();
        Del = child<QDateEdit>(w, "Del");
        Al = child<QDateEdit>(w, "Al");
        return w;
    }
    arRep_BalanceSaldos01 &layout() { return report::instance<arRep_BalanceSaldos01>(); }
    QString printed(const char *control) { return layout().document().textsOf(QLatin1String(control)).join('|'); }

    QDateEdit *Del = nullptr;
    QDateEdit *Al = nullptr;
};

// The filter opens on the first of the month through today. Positions 2 and 3 of the calendar's
// texts are the Spanish day names.
TEST_F(BalanceTest, StatementTitlesAndShading)
{
    auto &w = openFilter();
    EXPECT_EQ(Del->date(), ReportFilter::firstOfMonth());
    EXPECT_EQ(Al->date(), QDate::currentDate());
    for (QDateEdit *date : {Del, Al})
        EXPECT_EQ(calendarTexts(*date->calendarWidget()).mid(2, 2), (QStringList{"dom", "lun"}))
            << "its calendar in Spanish";
    Del->setDate(QDate(2025, 3, 1));
    Al->setDate(QDate(2025, 3, 20));
    child<QPushButton>(w, "cImprimir")->click();
    // The statement sends ISO dates and empty code bounds. The printed title below shows the same
    // dates as dd/MM/yyyy.
    EXPECT_EQ(server.calls(QStringLiteral("vekRepInventario")).back().text,
              QStringLiteral("Exec vekRepInventario @TIPO='B', @FECHA = '2025-03-01', @FECHA_FINAL = '2025-03-20', "
                             "@IDREPORTE='%1', @CINICIAL='', @CFINAL=''")
                  .arg(kKey));
    EXPECT_EQ(printed("lReporte"), QStringLiteral("BALANCE DE SALDOS DEL: 01/03/2025   AL: 20/03/2025"));
    EXPECT_EQ(printed("lInicial"), QStringLiteral("DATOS EXPRESADOS EN KILOS / UNIDADES"));
    EXPECT_EQ(printed("lFinal"), QString());
    EXPECT_EQ(printed("SALDO_F"), QStringLiteral("113.00|213.00|313.00"));
    // The warehouse names come from the fixture's vekGetBodegas answer.
    EXPECT_EQ(printed("Bodega"), QStringLiteral("01 - CENTRAL|02 - NORTE"));
    const report::Document &doc = layout().document();
    EXPECT_EQ(doc.setup.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.setup.leftMargin, 120);
    EXPECT_EQ(doc.setup.rightMargin, 120);
    // The item rows come first; the warehouse list's own rows follow.
    const auto rows = doc.bandsOf(QStringLiteral("Detail"));
    ASSERT_GE(rows.size(), 3U);
    // The first detail row is shaded silver and the second white.
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(rows[0]->back)), report::vb::Silver) << "the first row silver";
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(rows[1]->back)), report::vb::White);

    // A reversed period and a quoted code go as they are.
    Del->setDate(QDate(2025, 3, 20));
    Al->setDate(QDate(2025, 3, 1));
    child<QLineEdit>(w, "cInicial")->setText(QStringLiteral("O'B"));
    EXPECT_EQ(w.statement(), QStringLiteral("Exec vekRepInventario @TIPO='B', @FECHA = '2025-03-20', @FECHA_FINAL = "
                                            "'2025-03-01', @IDREPORTE='%1', @CINICIAL='O''B', @CFINAL=''")
                                 .arg(kKey));
    shot(w);
    shot(*layout().previewWindow(), QStringLiteral("arRep_BalanceSaldos01"));

    // Closing the filter sends one statement only, which drops the warehouse selection under the
    // key.
    const size_t from = server.statements().size();
    child<QPushButton>(w, "cSalida")->click();
    processEvents();
    EXPECT_EQ(server.textsSince(from),
              QStringList{QStringLiteral("Exec vekSetBodegas @IDREPORTE='%1', @OPCION='A'").arg(kKey)});
}

TEST_F(BalanceTest, CaptionsOnEveryPageAndOnceInTheWorkbook)
{
    // A hundred rows fill at least three pages, and each page must repeat the column captions.
    server.on(QStringLiteral("vekRepInventario")).rows(kColumns, balanceRows(100));
    auto &w = openFilter();
    child<QPushButton>(w, "cImprimir")->click();
    const report::Document &doc = layout().document();
    ASSERT_GE(doc.pages.size(), 3U);
    EXPECT_EQ(doc.textsOf(QStringLiteral("lEntradas")).size(), doc.pages.size());
    EXPECT_EQ(doc.textsOf(QStringLiteral("lSaldoF")).size(), doc.pages.size());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("Balance"));
    // The answered name has no extension; the workbook is written with .xlsx added.
    dialogs.answerFile(file);
    layout().previewWindow()->click(QStringLiteral("Excel"));
    EXPECT_EQ(dialogs.takeOne().value, QStringLiteral("Balance de Saldos"));
    // The export is finished before the file is opened.
    processEvents();
    sheet::Workbook book = sheet::Workbook::open(file + QStringLiteral(".xlsx"));
    sheet::Sheet &s = book.sheet();
    const QStringList lines = sheetLines(s);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_EQ(all.count(QLatin1String("ENTRADAS")), 1) << all.toStdString();
    EXPECT_EQ(all.count(QLatin1String("CODIGO")), 1);
    EXPECT_TRUE(all.contains(QLatin1String("A001"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("A100")));
    // The sheet keeps the captions once and every item row. It keeps neither the page titles nor
    // the warehouse list.
    for (const char *absent : {"BALANCE DE SALDOS", "DISTRIBUIDORA", "PAGINA", "CENTRAL", "Bodegas seleccionadas"})
        EXPECT_FALSE(all.contains(QLatin1String(absent))) << absent;
}

} // namespace
