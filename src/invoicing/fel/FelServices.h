#pragma once

#include <QString>

// Where the Guatemalan certifier's services live. The addresses are part of
// the program, not settings: the users, keys and tax id are in Parametros.
namespace qinv {

struct FelServices {
    QString signingHost;       // signs the document
    QString certificationHost; // certifies the signed document
    QString soapListener;      // the older SOAP service of the test window
};

inline const QString FelSigningPath = QStringLiteral("/sign_solicitud_firmas/firma_xml");
inline const QString FelCertificationPath = QStringLiteral("/fel/certificacion/v2/dte/");

const FelServices &felServices();
// Tests point the services at their own hosts; nullptr restores the program's.
void setFelServicesForTests(const FelServices *services);

} // namespace qinv
