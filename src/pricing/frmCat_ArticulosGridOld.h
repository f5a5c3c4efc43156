#pragma once

#include "platform/ui/Form.h"

class QLineEdit;

namespace qinv {

namespace ui {
class ListView;
}

// "Consultas Sistema Anterior": items of the previous system found by a text,
// with their cost and sale price; nothing is changed here.
class frmCat_ArticulosGridOld final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosGridOld();

    QLineEdit *Consulta() const { return m_consulta; }
    ui::ListView *lvData() const { return m_lvData; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search();

    QLineEdit *m_consulta;
    ui::ListView *m_lvData;
};

} // namespace qinv
