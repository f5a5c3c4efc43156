#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/ui/Form.h"

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qinv {

namespace ui {
class Grid;
}
namespace db {
class Recordset;
}

namespace admin {

// Columns of the generator's product rows.
enum GenCol {
    gcCodigo = 1,       // product code in the outside sales system: the key of every statement
    gcDescripcionKdx,   // its description there
    gcNuevaDescripcion, // the item description being worked out
    gcPresentacion,     // presentation text
    gcMarca,
    gcFamilia,
    gcSubFamilia,
    gcProveedor,
    gcArticulo, // item code registered for the product; empty = none
    gcUsuario,
    gcFecha,
    gcIdPresentacion, // presentation registered for the product; "0" = none
    gcLlave,
    gcCount
};

// Light yellow: the product has an item code; light green: also a presentation.
QColor ItemRegisteredColor();
QColor PresentationRegisteredColor();

// The "Grabar" and "Salir" buttons at the foot of a companion window; "Salir"
// closes it, "Grabar" is returned for the window's step.
QPushButton *AddSaveExitButtons(QBoxLayout *layout, QWidget *window);

// The longest run of characters with which every text starts, compared
// exactly, cut at 200 characters; a run of exactly "Producto" (the outside
// system's placeholder) counts as none.
QString CommonPrefix(const QStringList &texts);

} // namespace admin

// The work list that turns the products of the outside sales system into
// items and presentations: search, colours by progress, edits in place, and
// the steps on the toolbar, some of which open the companion windows. The
// companion windows and the item windows work on its grid and reload it
// through the public methods.
class frmAdm_Generador final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_Generador();

    // Reloads the grid in the current mode (the pending listing stays).
    Q_INVOKABLE void GetDataGenerador();
    // Applies the user's stored column widths.
    Q_INVOKABLE void GridSize();
    // Records the item just saved by the item window for the products that
    // "Reg. Codigo" validated.
    Q_INVOKABLE void SaveArticulo();
    // The item window's call-back writes the saved code here before SaveArticulo.
    Q_INVOKABLE void setIdArticulo(const QString &code);

    ui::Grid *grid() const { return m_vsData; }
    // The block between the current row and the other end of the selection,
    // smaller row first; a data row alone when nothing else is selected.
    QList<int> selectedRows() const;
    // The common beginning of the selected rows' outside descriptions.
    QString selectedPrefix() const;
    // Colours and bold of one row, from its cells and the family mark.
    void paintRow(int row, bool familyAssigned);

private:
    enum class Pending { Off, On };
    void buildToolbar(QBoxLayout *layout);
    void dispatch(const QString &key);
    void load();
    void searchEntered();
    void optionClicked();
    void applyHideKdx();
    void beforeEdit(int row, int col, bool *cancel);
    void afterEdit(int row, int col, const QString &oldText, const QString &newText);
    void saveWidth(int col, int twips);
    void generateDescription();
    void generatePresentation();
    void setKey();
    void listNotIncluded();
    QString loadOption() const;

    // Registration of items and presentations.
    void registerItem();
    void assignTypedCode(int row, const QString &code);
    void registerPresentations();
    void openPresentation(const QString &product, const db::Recordset &source);

    QLineEdit *m_Consulta;
    QRadioButton *m_oPCodigo;
    QRadioButton *m_opProducto;
    QRadioButton *m_opnDescripcion;
    QRadioButton *m_opnLlave;
    QCheckBox *m_chkISC;
    ui::Grid *m_vsData;
    QLabel *m_IdArticulo;
    Pending m_pending = Pending::Off;
    QString m_idFamilia;
    qint64 m_idSubFamilia = 0;
    // The products "Reg. Codigo" validated, recorded when the item window calls back.
    QStringList m_registering;
};

} // namespace qinv
