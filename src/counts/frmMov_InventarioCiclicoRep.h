#pragma once

#include <array>

#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

// The three reports of a counting day: the count sheet, the differences and
// the presentations not counted. The list disables the first and the third
// for an adjusted day; a disabled link does nothing.
class frmMov_InventarioCiclicoRep final : public ui::Form {
    Q_OBJECT
public:
    frmMov_InventarioCiclicoRep();

    QLabel *link(int index) const { return m_lReportes.at(size_t(index)); }
    void clickLink(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_idInventario;
    QLabel *m_fecha;
    QLabel *m_bodega;
    std::array<QLabel *, 3> m_lReportes{};
};

} // namespace qinv
