#pragma once

#include <QPointer>

#include "platform/ui/Form.h"

class QLineEdit;
class QRadioButton;

namespace qinv {

class frmAdm_Generador;

// Derives the presentation text of the generator's selected products by one
// of four rules, stores it for each product and writes it into the grid.
class frmAdm_GeneradorTipos final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_GeneradorTipos();

private:
    void save();
    bool applyRule(int rule);
    void store(const QString &text, int row);

    QRadioButton *m_opTipos[4];
    QLineEdit *m_chrIni;
    QPointer<frmAdm_Generador> m_generator;
};

} // namespace qinv
