#pragma once

#include "items/ItemRelations.h"

namespace qinv {

// The customers of one item, each with its own description of the item.
// Deleting asks first.
class frmCat_ArticulosClientesCon final : public ItemRelationList {
    Q_OBJECT
public:
    frmCat_ArticulosClientesCon();

protected:
    QString listStatement(const QString &item) const override;
    QStringList answerColumns() const override;
    void eliminar() override;
};

// One customer row of the item, new or changed; it starts the first time it
// becomes active.
class frmCat_ArticulosClientesData final : public ItemRelationEdit {
    Q_OBJECT
public:
    frmCat_ArticulosClientesData();

    QLineEdit *IdCliente() const { return m_idCliente; }
    QLineEdit *Cliente() const { return m_cliente; }
    QLineEdit *Descripcion() const { return m_descripcion; }

protected:
    void onActivate() override;
    bool readRow() override;
    void save() override;

private:
    // Looks the customer code up: its name, or both boxes emptied.
    void checkCustomer();

    QLineEdit *m_idCliente;
    QLineEdit *m_cliente;
    QLineEdit *m_descripcion;
    bool m_started = false;
};

} // namespace qinv
