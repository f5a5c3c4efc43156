#pragma once

#include "platform/ui/Form.h"

namespace qinv {

// The legend of the keys and double-clicks of the item queries, one line per
// label. The query shows it while the mouse rests on its "Opciones
// Disponibles" label and hides it (without closing it) afterwards. The cost
// and price history line is shown only in the installation that offers it;
// elsewhere its line stays empty and the others keep their places.
class frmCon_ArtInfo final : public ui::Form {
    Q_OBJECT
public:
    frmCon_ArtInfo();

    // Shows the legend below `anchor` (the query's label), modeless.
    void showBelow(QWidget *anchor);

protected:
    void onLoad() override;
};

} // namespace qinv
