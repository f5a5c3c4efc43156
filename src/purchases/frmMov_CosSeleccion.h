#pragma once

#include "platform/ui/Form.h"

namespace qinv {

namespace ui {
class ListView;
}

// "Ingresos con Costo": the movement types that carry purchase costs. The
// type chosen here is the one every statement of the receipt windows reads,
// live, from this window's selected row; the window stays loaded, hidden,
// while the receipt list is open.
class frmMov_CosSeleccion final : public ui::Form {
    Q_OBJECT
public:
    frmMov_CosSeleccion();

    ui::ListView *lvData() const { return m_lvData; }
    // The id of the chosen type as the server gave it, "" with none chosen.
    QString tipo() const;

protected:
    void onLoad() override;

private:
    void LoadTipos();
    void choose();

    ui::ListView *m_lvData;
};

// The id of the type chosen in the open type window, written from the whole
// number it reads as (it goes into statements bare); raises a clear error
// when there is none or it is no whole number.
QString ChosenPurchaseType();

} // namespace qinv
