#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

// How far the generator's work has got: products, with item code, with presentation.
class frmAdm_GeneradorEstadistica final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_GeneradorEstadistica();

protected:
    void onLoad() override;

private:
    QLabel *m_cTotal;
    QLabel *m_cArticulos;
    QLabel *m_cPresentaciones;
};

} // namespace qinv
