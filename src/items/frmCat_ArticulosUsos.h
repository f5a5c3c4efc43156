#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qinv {

namespace ui {
class ListView;
}

// The catalog of item uses: a searched list, and an edit window that creates
// or changes one use. Uses are never deleted: "Eliminar" stays inert.
class frmCat_ArticulosUsos final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosUsos();

    QLineEdit *Consulta() const { return m_consulta; }
    ui::ListView *lvData() const { return m_lvData; }

    // Reads the list again with the search text as it stands.
    Q_INVOKABLE void GetDataUsos();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nuevo();
    void modificar();
    void relaciones();

    QLineEdit *m_consulta;
    ui::ListView *m_lvData;
};

// One use, new or changed. A change reads the use again every time the
// window becomes active; a save reloads the list and closes.
class frmCat_ArticulosUsosData final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosUsosData();

    QLineEdit *UsoArticulo() const { return m_uso; }
    QPlainTextEdit *Detalle() const { return m_detalle; }
    QLabel *audit(int i) const { return m_audit[i]; }

protected:
    void onActivate() override;
    void onUnload() override;

private:
    bool readUse();
    void save();

    QLineEdit *m_uso;
    QPlainTextEdit *m_detalle;
    QLabel *m_audit[4]; // IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica
};

} // namespace qinv
