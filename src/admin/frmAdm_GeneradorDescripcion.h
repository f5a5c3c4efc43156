#pragma once

#include <QPointer>

#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;

namespace qinv {

class frmAdm_Generador;

// Builds the new description of the generator's selected products from their
// family, their subfamily and an added text, and stores it for each product.
class frmAdm_GeneradorDescripcion final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_GeneradorDescripcion();
    // The generator's proposal, editable before "Grabar".
    void setAddedText(const QString &text);

private:
    void save();

    QCheckBox *m_chkFamilia;
    QCheckBox *m_chkSubFamilia;
    QLineEdit *m_TextoAdicional;
    QPointer<frmAdm_Generador> m_generator;
};

} // namespace qinv
