#pragma once

#include "platform/report/Report.h"

// The lists inside the landed-cost report: purchase orders, documents,
// expenses of one kind, and the prices a product's new cost affects. Each is
// a heading over a rule, one line per row and a rule at its end; the report
// gives each one its statement.
namespace qinv {

class arMov_ProrrateosOC final : public report::Report {
    Q_OBJECT
public:
    arMov_ProrrateosOC();
};

class arMov_ProrrateosDoc final : public report::Report {
    Q_OBJECT
public:
    arMov_ProrrateosDoc();
};

// Expenses of one kind, with their total.
class arMov_ProrrateosGG final : public report::Report {
    Q_OBJECT
public:
    arMov_ProrrateosGG();
};

// The affected prices of one product, on alternating white and grey lines.
class arMov_ProrrateosPre final : public report::Report {
    Q_OBJECT
public:
    arMov_ProrrateosPre();

protected:
    void onReportStart() override;
    void onFormat(report::Section &section) override;

private:
    bool m_grey = false;
};

} // namespace qinv
