#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qinv {

class DateBox;

// The header of a new movement document: number (typed, or taken from the
// type's correlative when the type numbers its documents), date, warehouse
// and notes. "Grabar" stores it pending and hands the new document to the
// lines window, which takes the list's place; "Salir" goes back to the list.
class frmMov_New final : public ui::Form {
    Q_OBJECT
public:
    frmMov_New();

    // The list's "Nuevo": this window for the type chosen in `list`, with the
    // server's date and the type's numbering, shown with the list disabled.
    // When the server cannot be read the list stays as it was.
    static void openFor(ui::Form &list, const QString &typeId, const QString &typeDescription);

    // Stores the header; on success the lines window takes over.
    void save();

protected:
    bool onKeyPreview(QKeyEvent *event) override;
    void onUnload() override;

private:
    void prepare(const QString &typeId, const QString &typeDescription);
    bool checkFecha();
    bool checkBodega();
    void pickWarehouse();
    void handOver(const QString &numero);

    QLineEdit *m_Numero;
    DateBox *m_Fecha;
    QLineEdit *m_IdBodega;
    QLineEdit *m_Bodega;
    QPlainTextEdit *m_Notas;
    QLineEdit *m_IDMovimiento;
    QLabel *m_lCatalogos;
    QComboBox *m_RefTipo;
    QLineEdit *m_RefSerie;
    QLineEdit *m_RefNumero;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
    QString m_typeDescription;
    bool m_automatic = false;
    // The warehouse the number in Numero was taken for, when it was taken.
    QString m_numberFor;
    bool m_handedOver = false;
};

} // namespace qinv
