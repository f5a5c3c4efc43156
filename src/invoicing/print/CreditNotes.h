#pragma once

#include <QString>

#include "platform/report/Report.h"

namespace qinv {

// The tax authority's public query of Salvadoran electronic documents: the
// QR code of a credit note points there.
inline const QString SvPublicQueryAddress = QStringLiteral("https://admin.factura.gob.sv");

// The Guatemalan credit note of a return: the issuer and electronic-document
// captions of the invoice, the document it credits, the certification block
// and one row per line. Its lines answer repeats the note's Total on each row.
class arNotaCreditoFEL final : public report::Report {
    Q_OBJECT
public:
    arNotaCreditoFEL();

protected:
    void onReportStart() override;
};

// The Salvadoran credit note: logo, QR code of the document's public query,
// generation code and date, one row per line, the total and its words.
class arNotaCreditoSV final : public report::Report {
    Q_OBJECT
public:
    arNotaCreditoSV();

protected:
    void onReportStart() override;
};

// Reads the certified credit note of return `idDevolucion` and shows it as a
// preview. A missing header raises.
void PreviewNotaCreditoFel(int idDevolucion);

// Writes the QR bitmap of Salvadoran credit note `numero` ("qr/uno.bmp"
// beside the program, the same file for every note) and shows the note as a
// preview. A missing header or an unwritable bitmap raises.
void SVDteNCR(int numero);

// The text of the QR code of a Salvadoran document.
QString SvQrText(const QString &ambiente, const QString &codGen, const QDate &fechaEmi);

} // namespace qinv
