#pragma once

#include <QString>

#include "platform/ini/Ini.h"
#include "platform/report/Report.h"

namespace qinv {

// The company's own texts on the invoice. They are company data, so they live
// in qOne.ini, section "FACTURA_EMPRESA", read at each print; a key that is
// not set prints nothing.
struct InvoiceCompanyTexts {
    QString giro;         // GIRO: Label3, the line of business under the names
    QString telefonos;    // TELEFONOS: Telefonos
    QString web;          // WEB: lWeb of layout A
    QString mail;         // MAIL: lMail of layout A
    QString webB;         // WEB_B: lWeb of layout B
    QString mailB;        // MAIL_B: lMail of layout B
    QString nombreCortoB; // NOMBRE_CORTO_B: lPieFirma of layout B, the short trade name
};
InvoiceCompanyTexts ReadInvoiceCompanyTexts(const IniText &ini);

// The two ways the invoice is printed. Layout A hides the contact lines and
// the withholding-agent notice when the setting FELFactura is "1" and signs
// with the company name gNomCorp; layout B never reads the setting, prints
// its own web and mail lines and signature name, and never prints the
// withholding-agent notice.
struct InvoiceLayoutVariant {
    bool readsFelFactura;
    bool hidesRetenedor;
    bool ownContactTexts; // the B texts in lWeb, lMail and lPieFirma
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
