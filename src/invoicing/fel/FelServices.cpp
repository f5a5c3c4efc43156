/*
 * Hands out the certifier's service hosts: the built-in set, or the one a test set through
 * setFelServicesForTests.
 */
#include "invoicing/fel/FelServices.h"

namespace qinv {

namespace {

const FelServices certifier{
    QStringLiteral("https://signer-emisores.feel.com.gt"),
    QStringLiteral("https://certificador.feel.com.gt"),
    QStringLiteral("https://www.ingface.net/listener/ingface"),
};

const FelServices *overridden = nullptr;

} // namespace

const FelServices &felServices()
{
    return overridden ? *overridden : certifier;
}

void setFelServicesForTests(const FelServices *services)
{
    // Only the pointer is kept, so the caller's services must outlive their use.
    overridden = services;
}

} // namespace qinv
