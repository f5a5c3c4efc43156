#pragma once

#include "platform/report/Report.h"

namespace qinv {

// "PRORRATEO DE COMPRAS / IMPORTACIONES": one landed-cost distribution, its
// purchase orders, documents and three kinds of expenses at the head, then one
// block per product with its costs and the prices its new cost affects, and
// the totals at the end. Each run is a new instance of its own.
class arMov_ProrrateosNormal final : public report::Report {
    Q_OBJECT
public:
    arMov_ProrrateosNormal();

    // What the opener sets before the run: the document number (the Tag every
    // statement is built from), the rows of the products, the company, the
    // currency note, the logo and the user.
    void prepare(qint64 idProrrateo);

protected:
    void onReportStart() override;
    void onFormat(report::Section &section) override;

private:
    int m_producto = 1;
};

} // namespace qinv
