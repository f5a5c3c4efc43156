#pragma once

#include "platform/report/Report.h"

namespace qinv {

// The delivery and receipt slip of a movement document: landscape, the
// document's header on every page, one row per item and lot, then once the
// total of bundles, the invoice, customer, seller and dispatch block and four
// signatures.
//
// Callers reach it by its layout name and feed it by control name: the
// picture of "LogCorp", the captions of "NomCorp" and "lUsuario", the stamp
// picture of "WMark", and the data source (the session's connection string
// and the statement "Exec vekGetMovInv @OPCION='L', @ACTUALIZA..."), whose
// answer columns the layout binds. A print sets gDirectPrinterName first:
// every run starts on that printer whether it previews or prints, and an
// empty name or one that names no printer leaves the current one. A preview
// offers no print button: a slip reaches paper only through a caller's print,
// whose statement marks the document.
class arMov_EntregasPendientes final : public report::Report {
    Q_OBJECT
public:
    arMov_EntregasPendientes();

    // Printer, copies and stamp back as designed, before a caller's settings.
    void restoreDesign();

protected:
    void onReportStart() override;
};

} // namespace qinv
