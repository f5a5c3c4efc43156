#pragma once

#include <QString>

#include <optional>

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class Grid;
class KeyCombo;
} // namespace ui

class DateBox;

// The movement documents of one type, warehouse, date range and state, and
// the way into each of them: a new document's header, an existing one's
// lines, its printout and its posting.
//
// The main window writes the mode into the hidden label ConMov before showing
// the window: "M" works on the documents; "C" only consults them (no
// Nuevo, Modificar or Actualizar; the types are those of a fixed login, and a
// document opened from here is only shown).
//
// Every activation lists the documents again with the filters as they stand;
// the type list is filled once, after the first listing, so the very first
// listing asks for type 0.
class frmMov_Con final : public ui::Form {
    Q_OBJECT
public:
    frmMov_Con();

    // Lists the documents with the current filters.
    void LoadMovimientos();
    // Opens the lines of the selected document when the server allows it.
    void OpenMovimiento();
    // The printout of the selected document, as a preview.
    void PreviewDocumento();

    bool consultOnly() const;
    // The type chosen in IDMovimiento: its id ("" when none) and description.
    QString typeId() const;
    QString typeDescription() const;
    // The description of a type of the type list; "" for a type it lacks.
    QString typeDescription(const QString &typeId) const;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    bool hasSelection() const;
    void newDocument();
    void postSelected();
    void openWarehouseLookup();
    QString listStatement() const;

    ui::KeyCombo *m_IDMovimiento;
    QLineEdit *m_IdBodega;
    DateBox *m_FechaDel;
    DateBox *m_FechaAl;
    QComboBox *m_Estado;
    ui::Grid *m_vsData;
    QLabel *m_ConMov;
    QPushButton *m_cNuevo;
    QPushButton *m_cModificar;
    QPushButton *m_cActualizar;
    QPushButton *m_cImprimir;
    QPushButton *m_cConsultar;
    QPushButton *m_cSalida;
    bool m_initialised = false;
};

// The login whose movement types the consult-only list offers: an id the
// login cannot be given, so it never stands for a person.
inline const QString kConsultLogin = QStringLiteral("#CONSULTA");

// Whether the user may work on a document: the statement (type and
// warehouse quoted, the number bare) and the server's refusal, if any.
QString MayOpenStatement(const QString &idMovimiento, const QString &idBodega, const QString &numero);
std::optional<QString> MayOpenRefusal(const QString &idMovimiento, const QString &idBodega, const QString &numero);

} // namespace qinv
