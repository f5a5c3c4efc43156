#pragma once

#include "items/ItemRelations.h"

namespace qinv {

// The suppliers of one item, with their own code and description of it and
// the lead times for the calculation of orders. A row is deleted at once,
// without a question.
class frmCat_ArticulosProveedoresCon final : public ItemRelationList {
    Q_OBJECT
public:
    frmCat_ArticulosProveedoresCon();

protected:
    QString listStatement(const QString &item) const override;
    QStringList answerColumns() const override;
    void eliminar() override;
};

// One supplier row of the item, new or changed.
class frmCat_ArticulosProveedoresData final : public ItemRelationEdit {
    Q_OBJECT
public:
    frmCat_ArticulosProveedoresData();

    // Starts the window at once: the item types and, for a change, the row.
    bool prepare(const QString &item, const QString &description, const QString &key) override;

    QLineEdit *IdProveedor() const { return m_idProveedor; }
    QLineEdit *PROVEEDORNOMBRE() const { return m_nombre; }
    QLineEdit *CODIGO_PROVEEDOR() const { return m_codigo; }
    QLineEdit *DESCRIPCION_PROVEEDOR() const { return m_descripcion; }
    QLineEdit *time(int i) const { return m_times[i]; }

protected:
    bool readRow() override;
    void save() override;

private:
    // Looks the supplier code up and shows its name; false when not found.
    bool checkSupplier();
    void clearForNext();

    QLineEdit *m_idProveedor;
    QLineEdit *m_nombre;
    QLineEdit *m_codigo;
    QLineEdit *m_descripcion;
    QLineEdit *m_times[4];
    bool m_supplierValid = false;
};

} // namespace qinv
