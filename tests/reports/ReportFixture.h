#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/report/PageModel.h"
#include "platform/report/PrintSink.h"
#include "platform/report/Report.h"
#include "support/WindowTest.h"

namespace qinv::test {

// The server's clock the report keys of these tests are built from.
inline QDateTime serverNow()
{
    return QDateTime(QDate(2026, 12, 10), QTime(15, 30, 5));
}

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

    report::RecordingPrintSink printedJobs;
};

} // namespace qinv::test
