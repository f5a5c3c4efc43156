#pragma once

#include "lookups/PickList.h"

class QLabel;

namespace qinv {

// The subfamilies of one family. The caller writes the family's code and
// description into the heading before it shows the window:
//   openPickList<frmCon_SubFamilias>(this, m_IdSubFamilia, m_SUBFAMILIANOMBRE,
//       [this](frmCon_SubFamilias &w) { w.setFamily(m_IdFamilia->text(), m_FAMILIANOMBRE->text()); });
class frmCon_SubFamilias final : public PickList {
    Q_OBJECT
public:
    frmCon_SubFamilias();
    // The captions of the labels IDFamilia and Descripcion.
    void setFamily(const QString &code, const QString &description);

protected:
    QString statement() override;

private:
    QLabel *m_IDFamilia;
    QLabel *m_Descripcion;
};

} // namespace qinv
