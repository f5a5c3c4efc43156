#pragma once

#include "lookups/ItemSearch.h"

namespace qinv {

// Adds presentations to a label job: its Tag holds the job id. Each pick asks
// for the number of labels and sets it on the server; closing reloads the
// job's lines in the labels window when something was added.
class frmMov_ArticulosCon2 final : public ItemSearchForm {
    Q_OBJECT
public:
    frmMov_ArticulosCon2();

    bool linesAdded() const { return m_added; }
    void addCurrentLine();

protected:
    void onLoad() override;
    void onUnload() override;
    bool onItemKey(QKeyEvent *event) override;

private:
    bool m_added = false;
};

} // namespace qinv
