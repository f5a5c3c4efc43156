#pragma once

#include "reports/FrameLayout.h"

namespace qinv {

// The stock of the chosen warehouses, one group per warehouse, with the
// warehouse's value and the grand total; detailed or consolidated.
class arRep_Inventario00 final : public FrameLayout {
    Q_OBJECT
public:
    arRep_Inventario00();
};

// The same for customs installations: customs declaration and its
// description, amounts in quetzales.
class arRep_Inventario03 final : public FrameLayout {
    Q_OBJECT
public:
    arRep_Inventario03();
};

// The fiscal inventory: costs in dollars and in local currency per warehouse.
class arRep_InventarioFiscal final : public FrameLayout {
    Q_OBJECT
public:
    arRep_InventarioFiscal();

protected:
    // The main window, which this layout is printed from, shows again.
    void onTerminate() override;
};

// One valued line per warehouse.
class arRep_Inventario04 final : public FrameLayout {
    Q_OBJECT
public:
    arRep_Inventario04();
};

// The fiscal inventory prepared to run: no option opens it; the main window
// reaches it by its layout name, registered prepared.
arRep_InventarioFiscal &PrepareInventarioFiscal();
// Prepares it and shows its preview; a failure is shown.
void PreviewInventarioFiscal();

} // namespace qinv
