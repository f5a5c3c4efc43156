#pragma once

#include <QString>

#include "platform/ui/Form.h"

namespace qinv {

struct InvoiceLayoutVariant;

// The hidden service window that certifies and prints an invoice; it is never
// shown. Other folders reach it by its window name and call
// reImprimirFactura through the meta-object:
//   QMetaObject::invokeMethod(&Window("frmSys_Facturacion"), "reImprimirFactura",
//                             Qt::DirectConnection, Q_ARG(QString, serie), Q_ARG(int, numero));
// Failures are not trapped: they reach the caller's guard.
class frmSys_Facturacion final : public ui::Form {
    Q_OBJECT
public:
    frmSys_Facturacion();

    // Certifies the invoice when its series' print format asks for it and
    // prints it three times ("ORIGINAL", "COPIA #1", "COPIA #2") on the
    // series' printer. A refused certification and a format without a
    // printout print nothing.
    Q_INVOKABLE void reImprimirFactura(const QString &serie, int numero);

    void ProcessFactura(const QString &serie, int numero);
    void PrintFacturaLayoutA(const QString &serie, int numero);
    void PrintFacturaLayoutB(const QString &serie, int numero);

    void setVisible(bool visible) override;

private:
    void printInvoice(const QString &serie, int numero, const InvoiceLayoutVariant &variant);
};

} // namespace qinv
