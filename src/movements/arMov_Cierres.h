#pragma once

#include "platform/report/Report.h"

namespace qinv {

// The report of one monthly closing: per warehouse, the balance of every
// item, presentation and lot at the end of the month. Rows are shaded white
// and silver in turn across the warehouses, starting white on every run.
class arMov_Cierres final : public report::Report {
    Q_OBJECT
public:
    arMov_Cierres();

protected:
    void onReportStart() override;
    void onFormat(report::Section &section) override;
};

} // namespace qinv
