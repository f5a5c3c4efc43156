#pragma once

#include "platform/report/Report.h"

namespace qinv {

// The barcode label, 1.5 by 1 inch: item description, presentation, the Code 39
// bars of the code and the code in clear text. It has no data source: the
// barcode window sets the four texts before each print, and the detail prints
// once per job.
class arEtiqueta001 final : public report::Report {
    Q_OBJECT
public:
    arEtiqueta001();

    // The label's four texts; `code` is the code without start and stop characters.
    void setLabel(const QString &descripcion, const QString &presentacion, const QString &code);

protected:
    void onReportStart() override;
};

} // namespace qinv
