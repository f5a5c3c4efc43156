#pragma once

#include "platform/report/Report.h"

namespace qinv {

// A posted movement document printed again, landscape, every page stamped
// with the reprint watermark: header with the document's data, one shaded
// row per line, the total of packages, the notes and the two signatures.
class arMov_ReImp final : public report::Report {
    Q_OBJECT
public:
    arMov_ReImp();

protected:
    void onReportStart() override;
    void onFormat(report::Section &section) override;

private:
    int m_rows = 0;
};

} // namespace qinv
