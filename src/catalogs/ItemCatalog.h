#pragma once

#include "catalogs/CatalogEdit.h"
#include "catalogs/CatalogList.h"

class QLabel;

namespace qinv {

// The catalogs that belong to one item (its types, its brands). The item list
// opens the list with the item's code in the label IDARTICULO and its
// description in DESCRIPCION, disables itself and shows it; closing the list
// enables the item list again, without giving it the focus.
//
// "Nuevo" and "Modificar" disable the list and hand over to the edit window,
// reached by its window name: gNewRecord, the code box ("Auto.." or the row's
// key), Descripcion (empty or the row's), the item in IDARTICULOSRC and
// DescripcionSrc, and gCallerForm.
class ItemCatalogList : public CatalogList {
    Q_OBJECT
public:
    QLabel *IDARTICULO() const { return m_IDARTICULO; }
    QLabel *DESCRIPCION() const { return m_DESCRIPCION; }

protected:
    ItemCatalogList(const Design &design, const QString &editWindow, const QString &codeBox);

    void openNew() override;
    void openSelected(int row) override;
    void onUnload() override;

private:
    void openEdit(bool newRecord, const QString &code, const QString &description);

    QString m_editWindow;
    QString m_codeBox;
    QLabel *m_IDARTICULO;
    QLabel *m_DESCRIPCION;
};

// The edit window of a record of one item: the item in the labels
// IDARTICULOSRC and DescripcionSrc, the record's code box and Descripcion.
// Both statements go to vekSetArticulos with the item, the description and
// the user; the change adds the record's key before the option. Esc closes it
// from Descripcion only.
class ItemCatalogEdit : public CatalogEdit {
    Q_OBJECT
public:
    struct Statements {
        QString keyParameter; // the record's key in the change
        QString insertOption;
        QString modifyOption;
    };

    QLabel *IDARTICULOSRC() const { return m_IDARTICULOSRC; }
    QLabel *DescripcionSrc() const { return m_DescripcionSrc; }
    QLineEdit *codeBox() const { return m_code; }
    QLineEdit *Descripcion() const { return m_Descripcion; }

protected:
    ItemCatalogEdit(const Design &design, const char *codeBox, const Statements &statements);

    QString insertStatement() override;
    QString modifyStatement() override;
    void clearForAnother() override;

private:
    Statements m_statements;
    QLabel *m_IDARTICULOSRC;
    QLabel *m_DescripcionSrc;
    QLineEdit *m_code;
    QLineEdit *m_Descripcion;
};

} // namespace qinv
