#pragma once

#include "platform/report/Report.h"

namespace qinv {

namespace traslados {
struct VoucherDesign;
}

// The printed vouchers of a transfer, both read from one answer of the server
// (one row per line, the header repeated in each): the exit voucher
// (landscape, with the supplier of each line and shaded rows) and the entry
// voucher (portrait). The copy is told apart only by its mark in the page
// footer. The preview's "Excel" writes the detail rows to a workbook.
class TrasladoVoucher : public report::Report {
    Q_OBJECT
public:
    // The copy marks: pictures of the shared list.
    enum Copia { PreImpresion = 2, ReImpresion = 3, Original = 4, Piloto = 6, Archivo = 7 };

    // What every run shows besides its copy mark: the logo, the company, the
    // transfer's rows and the user.
    void prepare(int numero);
    void setCopia(Copia copia);
    // A pending transfer has no exit document yet: its pre-print shows none
    // of it, nor the state.
    void hideExitDocument();

    // The hidden mark of the export run: "0", "1" while rows are exported.
    QString exported() const;

protected:
    explicit TrasladoVoucher(const traslados::VoucherDesign &design);

    void onReportStart() override;
    void onFormat(report::Section &section) override;
    void onToolbarClick(const QString &caption) override;
    void onReportEnd() override;

private:
    void exportRows();

    const traslados::VoucherDesign &m_design;
};

// The exit voucher, printed when the stock leaves the exit warehouse.
class arMov_TrasladosSalida final : public TrasladoVoucher {
    Q_OBJECT
public:
    arMov_TrasladosSalida();
};

// The entry voucher, printed when the stock reaches the entry warehouse.
class arMov_TrasladosEntrada final : public TrasladoVoucher {
    Q_OBJECT
public:
    arMov_TrasladosEntrada();
};

} // namespace qinv
