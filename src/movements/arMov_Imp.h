#pragma once

#include "platform/report/Report.h"

namespace qinv {

// The printed movement document: landscape, the company and the document's
// type, warehouse, date and number on every page, one row per line with
// alternating shading, the total of bundles, the notes and two signatures.
// The stamp in WMark tells what kind of copy it is. One instance serves every
// caller; each starts from the design (restoreDesign) before setting its own
// captions. A run started while gDirectPrint is set begins on the printer
// named by gDirectPrinterName, when there is one by that name.
class arMov_Imp final : public report::Report {
    Q_OBJECT
public:
    arMov_Imp();

    // Captions, bindings, shading, printer and copies back as designed.
    void restoreDesign();

protected:
    void onReportStart() override;
    void onFormat(report::Section &section) override;

private:
    int m_shadedRows = 0;
};

} // namespace qinv
