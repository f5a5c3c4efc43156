#pragma once

#include <QDateTime>
#include <QImage>

#include <vector>

#include "platform/report/PageModel.h"
#include "platform/report/PrintSink.h"
#include "platform/ui/Form.h"
#include "shell/tst_newboxes.h"
#include "shell/zCommon.h"
#include "transfers/TrasladosCaller.h"

namespace qinv::test {

// A window fixture for tables of cases that look, case by case, at the boxes
// shown and at what the server received since a mark.
class TransfersTest : public NewBoxesTest {
public:
    void markSent() { m_sent = server.statements().size(); }
    QStringList sentSinceMark() const { return server.textsSince(m_sent); }

private:
    size_t m_sent = 0;
};

// A transfer list that opens the header and the editor, as the second flow's
// list does: it is told when the editor closes.
class frmPrueba_Lista final : public ui::Form, public TrasladosCaller {
public:
    frmPrueba_Lista() { setObjectName(QStringLiteral("frmPrueba_Lista")); }
    void trasladoEditorClosed() override { ++editorClosed; }
    int editorClosed = 0;
};

// The answer the vouchers print: one row per line, the header in each.
inline const QStringList voucherColumns = {
    "NUMERO",     "FECHA",       "ESTADO",       "BODEGA_SALIDA", "BODEGA_ENTRADA", "TRAN_SALIDA", "SERIE_SALIDA",
    "NUM_SALIDA", "INI_SALIDA",  "TRAN_ENTRADA", "SERIE_ENTRADA", "NUM_ENTRADA",    "INI_ENTRADA", "IDARTICULO",
    "ARTICULO",   "NUMERO_LOTE", "CANTIDAD",     "PROVEEDOR",     "PRESENTACION",   "NOTAS",       "U_SALIDA",
    "RES_SALIDA", "U_ENTRADA",   "RES_ENTRADA",  "REPORTDATE"};

// `lines` lines of transfer 15; line i moves i units.
inline std::vector<QVariantList> voucherRows(int lines)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= lines; ++i)
        rows.push_back({15,
                        QDateTime(QDate(2025, 6, 5), QTime(0, 0)),
                        QStringLiteral("T"),
                        QStringLiteral("01 - CENTRAL"),
                        QStringLiteral("02 - SUR"),
                        QStringLiteral("NOTA DE SALIDA POR TRASLADO"),
                        QStringLiteral("NS-A"),
                        77,
                        QStringLiteral("INICIAL"),
                        QStringLiteral("NOTA DE ENTRADA POR TRASLADO"),
                        QStringLiteral("NE-B"),
                        88,
                        QStringLiteral("INI-E"),
                        QStringLiteral("A-%1").arg(i),
                        QStringLiteral("ARTICULO %1").arg(i),
                        QStringLiteral("L-%1").arg(i),
                        double(i),
                        QStringLiteral("PROVEEDOR %1").arg(i),
                        QStringLiteral("CAJA %1").arg(i),
                        QStringLiteral("PEDIDO SEMANAL"),
                        QStringLiteral("ana"),
                        QStringLiteral("JEFE SALIDA"),
                        QStringLiteral("luis"),
                        QStringLiteral("JEFE ENTRADA"),
                        QDateTime(QDate(2025, 6, 5), QTime(16, 45, 30))}); // REPORTDATE: the server's clock
    return rows;
}

// The copy mark a voucher's first page carries: the number of its picture
// in the shared list, 0 without one.
inline int copyMark(const report::Document &doc)
{
    const report::PageItem *item = doc.find(0, QStringLiteral("WMark"));
    if (!item || item->image < 0)
        return 0;
    const QImage &mark = doc.images[size_t(item->image)];
    for (const int n : {2, 3, 4, 6, 7})
        if (mark == ui::form<zCommon>().ListaDeIconos().picture(n).toImage())
            return n;
    return -1;
}

// The printers of the tests: every job with the copy mark it carried.
class MarkedPrintSink final : public report::PrintSink {
public:
    struct Job {
        report::PrintRequest request;
        int mark = 0;
        int pages = 0;
    };
    std::vector<Job> jobs;
    void print(const report::Document &doc, const report::PrintRequest &request) override
    {
        jobs.push_back({request, copyMark(doc), doc.pageCount()});
    }
};

} // namespace qinv::test
