#pragma once

#include <QPointer>

#include "lookups/ItemSearch.h"

namespace qinv {

// Finds a presentation by barcode or text for a kardex report filter and
// writes it into the filter's boxes IDArticulo (item code), Descripcion (item
// description) and IdPresentacion (presentation description, its id in the
// Tag). The filter that opened it is remembered here, since both kardex
// filters give the same Tag; it is enabled and focused when this window closes.
class frmCon_EAN final : public ItemSearchForm {
    Q_OBJECT
public:
    frmCon_EAN();

    // The filter's side of the opening: this window's Tag "1", the filter
    // disabled, this window shown modeless.
    static frmCon_EAN &openFrom(ui::Form &opener);

    QWidget *opener() const { return m_opener.data(); }
    void setOpener(QWidget *opener) { m_opener = opener; }

    void returnProducto();

protected:
    bool onItemKey(QKeyEvent *event) override;
    void onUnload() override;

private:
    QPointer<QWidget> m_opener;
};

} // namespace qinv
