#pragma once

#include <QPointer>

#include "platform/ui/Form.h"

class QRadioButton;

namespace qinv {

class frmAdm_Generador;

// Removes on the server the registration of the generator's selected
// products (their presentations, or their item code and presentations), so
// that a wrong registration can be made again.
class frmAdm_GeneradorEliminaReg final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_GeneradorEliminaReg();

private:
    void save();

    QRadioButton *m_op01;
    QRadioButton *m_Op02;
    QPointer<frmAdm_Generador> m_generator;
};

} // namespace qinv
