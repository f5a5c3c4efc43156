#pragma once

#include "lots/AgencyWrite.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qinv {

struct DocumentCategory;
namespace ui {
class KeyCombo;
}

// One document of the owner shown in the documents window (category
// gIdOpcionDoc, owner key in that window's Tag). A new one is a PDF file: it
// gets the next document number, is sent by FTP into the owner's folder on
// the document server under that number, and is then registered; a change
// rewrites the record only. At an agency the number comes from the central
// server and the record is written there first, then on the agency's own
// database. gNewRecord tells new from change; a change's key is the Tag.
class frmCat_LotesDocumentosData final : public ui::Form {
    Q_OBJECT
public:
    frmCat_LotesDocumentosData();

    ui::KeyCombo *IdTipoDocumento() const { return m_idTipoDocumento; }
    ui::KeyCombo *IdTipoArticulo() const { return m_idTipoArticulo; }
    ui::KeyCombo *IdProveedor() const { return m_idProveedor; }
    QLineEdit *Descripcion() const { return m_descripcion; }
    QLineEdit *tOrigen() const { return m_tOrigen; }
    QLineEdit *Vence() const { return m_vence; }
    QPlainTextEdit *Notas() const { return m_notas; }
    QProgressBar *pbCarga() const { return m_pbCarga; }
    QPushButton *btExaminar() const { return m_btExaminar; }

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void examinar();
    void LoadDocumento();
    void save();
    // The checks and the upload of a new document; false when the save stops.
    bool prepare(QString *sql);
    bool expiryAccepted();
    bool UploadDocumento();
    QString tail() const;
    QString ownerKey() const;

    const DocumentCategory *m_category = nullptr;
    bool m_newRecord = true;
    bool m_loaded = false;
    int m_number = 0;
    AgencyWrite m_write;

    ui::KeyCombo *m_idTipoDocumento;
    ui::KeyCombo *m_idTipoArticulo;
    ui::KeyCombo *m_idProveedor;
    QLabel *m_lblTipoArticulo;
    QLabel *m_lblProveedor;
    QLineEdit *m_descripcion;
    QLineEdit *m_tOrigen;
    QPushButton *m_btExaminar;
    QLineEdit *m_vence;
    QPlainTextEdit *m_notas;
    QProgressBar *m_pbCarga;
    QLabel *m_idUsuarioCrea;
    QLabel *m_fechaCrea;
    QLabel *m_idUsuarioModifica;
    QLabel *m_fechaModifica;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
};

} // namespace qinv
