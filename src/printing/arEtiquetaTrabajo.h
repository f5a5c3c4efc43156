#pragma once

#include "platform/report/Report.h"

namespace qinv {

// The label of a label job: the Code 39 bars of "-" and the presentation id,
// and the presentation's EAN under them. No data source: the window sets the
// two texts before each print.
class arEtiquetaTrabajo final : public report::Report {
    Q_OBJECT
public:
    arEtiquetaTrabajo();

    void setLabel(const QString &idPresentacion, const QString &ean);
    // "*-" + the id padded with zeros to five digits + "*"; a longer id whole.
    static QString barcodeText(const QString &idPresentacion);
};

} // namespace qinv
