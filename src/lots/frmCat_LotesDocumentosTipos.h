#pragma once

#include "platform/ui/Form.h"

class QToolBar;

namespace qinv {

namespace ui {
class ListView;
}

// The document types of the documents window's category (gIdOpcionDoc):
// added and renamed through an input box, deleted after a question. A refusal
// of the server is shown as it comes and the list stays as it was. The
// documents window disables itself while this one is open and reads its grid
// again when it gets the focus back.
class frmCat_LotesDocumentosTipos final : public ui::Form {
    Q_OBJECT
public:
    frmCat_LotesDocumentosTipos();

    ui::ListView *lvData() const { return m_lvData; }
    QToolBar *Toolbar1() const { return m_toolbar; }

    void LoadTipos();

protected:
    void onLoad() override;

private:
    void addTipo();
    void renameTipo();
    void deleteTipo();
    // Runs a write and reloads the list, unless the server answers an `Error`.
    void runWrite(const QString &sql);
    int category() const;

    QToolBar *m_toolbar;
    ui::ListView *m_lvData;
};

} // namespace qinv
