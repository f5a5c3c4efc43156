#pragma once

#include "lookups/ItemSearch.h"

namespace qinv {

// Adds label lines to the barcode window by hand: a presentation found by
// barcode or text, and the number of labels asked for it. The barcode window
// is disabled while this one is open.
class frmMov_ImpresionBarrasAdd final : public ItemSearchForm {
    Q_OBJECT
public:
    frmMov_ImpresionBarrasAdd();

    // The current row as a line of the barcode window, after asking how many labels.
    void addCurrentLine();

protected:
    bool onItemKey(QKeyEvent *event) override;
};

} // namespace qinv
