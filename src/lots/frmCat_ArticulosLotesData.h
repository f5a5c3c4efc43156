#pragma once

#include "lots/AgencyWrite.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

// A lot of one item, new or changed: its number, quantity, production and
// expiry dates. The caller sets gNewRecord, the item labels, the key of a lot
// to change and the mode (Tag) before showing it, and disables itself; the
// window reads them at its first activation only. Keys of new lots come from
// the central server; at an agency every save goes to the central server
// first and then to the agency's database. Closing hands control back to
// the caller of its mode: "2" the lot choice of a transfer line, "3" the lots
// query (which reads its lots again), otherwise the lots of the item.
class frmCat_ArticulosLotesData final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosLotesData();

    QLabel *IDARTICULOSRC() const { return m_idArticulo; }
    QLabel *DescripcionSrc() const { return m_descripcion; }
    QLineEdit *idLote() const { return m_idLote; }
    QPushButton *btDocumentos() const { return m_btDocumentos; }

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void clearLote();
    void loadLote();
    void save();
    void saveLote();
    QString tail() const;
    void documentos();

    QLabel *m_idArticulo;
    QLabel *m_descripcion;
    QLineEdit *m_idLote;
    QLineEdit *m_numero;
    QLabel *m_lol;
    QLineEdit *m_cantidad;
    QLineEdit *m_produccion;
    QLineEdit *m_vencimiento;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
    QPushButton *m_btDocumentos;
    bool m_firstActivation = true;
    // Taken from gNewRecord at the first activation: the windows opened from
    // here (documents and their upload) set it for themselves.
    bool m_newRecord = false;
    AgencyWrite m_write;
};

} // namespace qinv
