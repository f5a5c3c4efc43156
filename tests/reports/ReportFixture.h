#pragma once

#include <QColor>
#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <QTest>

#include "lookups/frmCon_Art.h"
#include "platform/report/PageModel.h"
#include "platform/report/PrintSink.h"
#include "platform/report/Report.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/zCommon.h"
#include "support/WindowTest.h"

namespace qinv::test {

// The server's clock the report keys of these tests are built from.
inline QDateTime serverNow()
{
    return QDateTime(QDate(2026, 12, 10), QTime(15, 30, 5));
}

// The main window, as the filters and layouts see it: a window of that name to show again.
class MenuStandIn final : public ui::Form {
public:
    MenuStandIn() { setObjectName(QStringLiteral("frmMenu")); }
};

// A report filter's session: user U01, the server's clock scripted, the
// warehouse statements answered, printed pages recorded, every layout closed
// after the test.
class ReportFilterTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("U01"));
        report::setPrintSink(&printedJobs);
        // The company's logo, last in the shared list as the installation data leaves it.
        QPixmap logo(96, 64);
        logo.fill(QColor(0x20, 0x60, 0xA0));
        PictureList &pictures = ui::form<zCommon>().ListaDeIconos();
        pictures.add(logo, QStringLiteral("OX"));
        gSys.gLogoIndex = qint16(pictures.count());
        server.onText(QStringLiteral("SELECT GETDATE() AS FECHA")).row({"FECHA"}, {serverNow()});
        server.on(QStringLiteral("vekSetBodegas")).rows({});
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "I"}})
            .rows({"Bodega"}, {{"01 - CENTRAL"}, {"02 - NORTE"}});
    }
    void TearDown() override
    {
        report::Registry::closeAll();
        processEvents();
        report::setPrintSink(nullptr);
        WindowTest::TearDown();
    }

    // The user's cost right "COS", as the server answers it from now on.
    void grantCosts(bool granted)
    {
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "COS"}}).row({"ERROR"}, {granted ? 1 : 0});
    }

    // The user's choice of one item in the open item pick list, found by a search.
    void chooseItem(const QString &code, const QString &description)
    {
        server.on(QStringLiteral("vekGetArticulos")).rows({"IDARTICULO", "DESCRIPCION"}, {{code, description}});
        auto &art = ui::form<frmCon_Art>();
        QTest::keyClick(art.searchBox(), Qt::Key_Return);
        art.list()->setSelectedRow(0);
        QTest::keyClick(art.list(), Qt::Key_Return);
        processEvents();
    }

    // The texts of one section's bands, one line per printed instance.
    static QStringList bandLines(const report::Document &doc, const QString &section)
    {
        QStringList lines;
        for (size_t b = 0; b < doc.bands.size(); ++b) {
            if (doc.bands[b].section != section)
                continue;
            QStringList texts;
            for (const report::Page &page : doc.pages)
                for (const report::PageItem &item : page.items)
                    if (item.band == int(b) && item.kind == report::ItemKind::Text)
                        texts << item.text;
            lines << texts.join(QLatin1String(" | "));
        }
        return lines;
    }

    // The filled cells of each row of a workbook's sheet, joined by blanks.
    static QStringList sheetLines(sheet::Sheet &s)
    {
        QStringList lines;
        for (int row = 1; row <= s.lastRow(); ++row) {
            QStringList cells;
            for (int column = 1; column <= s.lastColumn(); ++column)
                if (!s.text(row, column).isEmpty())
                    cells << s.text(row, column);
            lines << cells.join(QLatin1Char(' '));
        }
        return lines;
    }

    report::RecordingPrintSink printedJobs;
};

} // namespace qinv::test
