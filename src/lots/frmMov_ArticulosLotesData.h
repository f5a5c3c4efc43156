#pragma once

#include "lots/LotWindows.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

// The earlier lot edit window: a lot of one item, new or changed, written
// with one statement on the main database whatever the agency. The caller sets
// gNewRecord, the item labels and, for a change, the key and the other boxes;
// the window reads nothing itself. Closing gives the item, presentation and
// lot search back.
class frmMov_ArticulosLotesData final : public ui::Form {
    Q_OBJECT
public:
    frmMov_ArticulosLotesData();

    QLabel *IDARTICULOSRC() const { return m_lot.idArticulo; }
    QLabel *DescripcionSrc() const { return m_lot.descripcion; }
    QLineEdit *idLote() const { return m_lot.idLote; }

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void save();
    QString statement() const;

    lots::LotFields m_lot;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
    bool m_firstActivation = true;
    bool m_newRecord = false;
};

} // namespace qinv
