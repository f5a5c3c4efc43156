#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv::ui {
class ListView;
}

namespace qinv {

// The capture of a count in process: its header and the quantities counted
// so far (each entry a row of its own, keyed by its hidden IDTABLA),
// filtered by a search text. Ins adds entries through the item search
// (frmMov_ArtCon, context 2) and the quantity window; Enter changes the
// selected entry, Del deletes it; F2 loads quantities from a workbook under
// a new load number, F3 deletes everything one load of this count brought.
//
// The opener writes the count number into the label Numero and sets
// gNewRecord before showing it; the item search and the quantity window
// read Numero, IdBodega and the selected row of lvData.
class frmMov_InventariosData final : public ui::Form {
    Q_OBJECT
public:
    // Columns of lvData: the key is the row's own text, column 0.
    enum Column {
        ColIdTabla,
        ColCodigo,
        ColArticulo,
        ColPresentacion,
        ColProveedor,
        ColLote,
        ColCantidad,
        ColUsuario,
        ColUbicacion,
        ColFecha,
        ColCarga
    };

    frmMov_InventariosData();

    qint64 numero() const;
    QString idBodega() const;
    QString estado() const { return m_estado; }

    // Reads the entries again with the filter, keeping the selected row index.
    void LoadConteos();
    void newEntry();
    void changeEntry();
    void deleteEntry();
    // F2 and F3.
    void ImportConteosExcel();
    void DeleteCarga();

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void readHeader();
    void onListKey(QKeyEvent *event);
    // The load numbers of this count's entries, whatever the filter shows.
    bool countHasLoad(qint64 carga);

    QLabel *m_numero;
    QLabel *m_fecha;
    QLabel *m_idBodega;
    QLabel *m_nombre;
    QLabel *m_usuario;
    QLabel *m_notas;
    QLineEdit *m_filtro;
    ui::ListView *m_lvData;
    QPushButton *m_cSalida;
    QString m_estado;
};

} // namespace qinv
