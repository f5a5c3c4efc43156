#pragma once

#include <QString>

#include "platform/report/Report.h"

namespace qinv {

// The company's own texts on the invoice: company data, kept here in one place.
struct InvoiceCompanyTexts {
    QString business; // Label3, the line under the names
    QString phones;   // Telefonos
    QString web;      // lWeb
    QString mail;     // lMail
};
extern const InvoiceCompanyTexts InvoiceCompany;

// The two ways the invoice is printed. Layout A hides the contact lines and
// the withholding-agent notice when the setting FELFactura is "1"; layout B
// never reads it, prints its own web and mail lines and signature name, and
// never prints the withholding-agent notice.
struct InvoiceLayoutVariant {
    bool readsFelFactura;
    bool hidesRetenedor;
    QString web;      // empty: as designed
    QString mail;     // empty: as designed
    QString pieFirma; // empty: the company name gNomCorp
};
extern const InvoiceLayoutVariant InvoiceLayoutA;
extern const InvoiceLayoutVariant InvoiceLayoutB;

// The paper invoice: issuer, electronic-document titles, customer box,
// exchange-invoice clause, certification block and column headings on every
// page; one row per invoice line; totals, conditions of sale, print lines and
// the copy caption at the foot of every page. The lines answer repeats the
// header and footer columns on each row.
class arQuismoMultiLocalFEL final : public report::Report {
    Q_OBJECT
public:
    arQuismoMultiLocalFEL();

protected:
    void onReportStart() override;
};

} // namespace qinv
