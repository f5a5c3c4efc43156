#pragma once

#include "platform/ui/Form.h"

class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qinv {

namespace ui {
class DateBox;
}

// The shape the cycle-count filter and creation share: a warehouse (picked
// from the user's warehouses, checked when left) and a period whose two
// dates start at the server's today; Enter moves on and Esc back; a button
// bar with the window's own button and "Salida".
class CiclicoPeriodForm : public ui::Form {
    Q_OBJECT
public:
    // The check of the warehouse box, run when it is left.
    virtual bool ValidateBodega() = 0;
    // A start after the end is refused with a box; equal dates pass.
    bool ValidateDates();

protected:
    CiclicoPeriodForm(const char *name, const QString &caption);

    // Rows 0 to 2 hold the warehouse and the dates; a window adds its own below.
    QGridLayout *fields() const { return m_fields; }
    // The bar at the foot, after the window added its rows; returns its own button.
    QPushButton *addButtons(const char *name, const QString &caption);

    void onLoad() override;
    bool onKeyPreview(QKeyEvent *event) override;

    QLineEdit *m_idBodega;
    QLineEdit *m_bodega;
    ui::DateBox *m_fInicial;
    ui::DateBox *m_fFinal;

private:
    QVBoxLayout *m_layout;
    QGridLayout *m_fields;
};

} // namespace qinv
