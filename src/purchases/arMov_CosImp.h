#pragma once

#include "platform/report/Report.h"

namespace qinv {

// The printed purchase receipt with cost: one landscape document per receipt,
// its lines with quantity, cost and total, and for each line the cost per
// kilo or unit before the purchase, of this purchase and after it.
class arMov_CosImp final : public report::Report {
    Q_OBJECT
public:
    // The banner under every page: a copy shown on screen is a reprint; the
    // one printed at posting is the original.
    enum class Banner { Reprint, Original };

    arMov_CosImp();

    // The statement of the receipt's rows and everything the layout shows
    // besides them (banner, logo, company, user).
    void prepare(const QString &statement, Banner banner);

protected:
    void onReportStart() override;
};

} // namespace qinv
