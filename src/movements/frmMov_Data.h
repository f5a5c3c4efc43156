#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace qinv {

// The working window of one movement document. Its openers (the document
// list and the new header) write the document's key into its labels and set
// gNewRecord before they show it; closing it gives the document list back.
class frmMov_Data final : public ui::Form {
    Q_OBJECT
public:
    frmMov_Data();

    // The document: type id and description, warehouse and number.
    void setDocument(const QString &idMovimiento, const QString &descripcion, const QString &idBodega,
                     const QString &numero);
    // A document opened for consulting only is shown as a posted one.
    void setConsultOnly(bool on) { m_consultOnly = on; }
    bool consultOnly() const { return m_consultOnly; }

protected:
    void onUnload() override;

private:
    QLabel *m_IDMovimiento;
    QLabel *m_Descripcion;
    QLabel *m_IdBodega;
    QLabel *m_Numero;
    QPushButton *m_cSalida;
    bool m_consultOnly = false;
};

} // namespace qinv
