#pragma once

#include <QString>
#include <QStringList>

#include "platform/ui/Form.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class KeyCombo;
class ListView;
} // namespace ui

// The rows that relate one item to its suppliers or to its customers: a list
// of the item's rows, read again each time it becomes the active window and
// kept in the order of the name column, and an edit window for one row. The
// item list writes the item into IDArticulo and Descripcion and disables
// itself; closing the list enables it again.
class ItemRelationList : public ui::Form {
    Q_OBJECT
public:
    struct Design {
        const char *name;
        QString caption;
        QStringList columns; // key, name, item type
        QString editWindow;
    };

    QLabel *IDArticulo() const { return m_idArticulo; }
    QLabel *Descripcion() const { return m_descripcion; }
    ui::ListView *lvData() const { return m_lvData; }

    // The key of the selected row, "" on an empty list.
    QString selectedKey() const;
    void reload();

protected:
    explicit ItemRelationList(Design design);

    void onActivate() override;
    void onUnload() override;

    // The list statement of the item, and the answer's columns in the order shown.
    virtual QString listStatement(const QString &item) const = 0;
    virtual QStringList answerColumns() const = 0;
    virtual void eliminar() = 0;

private:
    void open(bool newRecord);

    Design m_design;
    QLabel *m_idArticulo;
    QLabel *m_descripcion;
    ui::ListView *m_lvData;
};

// The edit window of one row: the item above, the item type of this item,
// the row's own fields, "Grabar" and "Salir". The list shows it from itself:
// closing it enables the list again and gives it the focus, so the list
// reads its rows again.
class ItemRelationEdit : public ui::Form {
    Q_OBJECT
public:
    QLabel *IDARTICULOSRC() const { return m_idArticuloSrc; }
    QLabel *DescripcionSrc() const { return m_descripcionSrc; }
    ui::KeyCombo *IdTipoArticulo() const { return m_tipo; }
    QLineEdit *keyBox() const { return m_key; }

    // Written by the list before it shows the window: the item, and the row
    // key ("Auto.." for a new row). False when the window could not start
    // and has closed.
    virtual bool prepare(const QString &item, const QString &description, const QString &key);

protected:
    ItemRelationEdit(const char *name, const QString &caption, const QString &heading, const char *keyName);

    // The fields of the row go into this layout, after the item type.
    QFormLayout *fields() const { return m_fields; }
    // Adds the row key box, not editable, with its label.
    void addKeyRow();

    // Fills the item types and, for a change, reads the row; false when the
    // row is gone (the user has been told).
    bool start();
    virtual bool readRow() = 0;
    virtual void save() = 0;

    // The types of the item, with no choice made.
    void fillTypes();
    QString typeKeySql() const;

private:
    QLabel *m_idArticuloSrc;
    QLabel *m_descripcionSrc;
    ui::KeyCombo *m_tipo;
    QLineEdit *m_key;
    QFormLayout *m_fields;
    const char *m_keyName;
};

namespace items {

// "Auto..": the key of a row not yet stored.
inline const QString kNewKey = QStringLiteral("Auto..");

// An answer row that carries a refusal: ERRNUM other than 0 (ERRDESC is the
// text) or a non-empty ERROR column. Shown with the information icon under
// `title`; true when the answer refused the step.
bool RefusedAnswer(const db::Recordset &answer, const QString &title);

} // namespace items

} // namespace qinv
