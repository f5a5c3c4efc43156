#pragma once

#include <QPointer>

#include <vector>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class KeyCombo;
}
class OptionPair;

// The one item edit window of the program ("Articulos"): code, descriptions,
// family and subfamily, eight option pairs, list type, additional codes,
// barcode, detail text and audit stamps. Its openers (item list, item grid,
// item generator, item search of the movement documents) set gNewRecord and
// gArticuloDataCaller before they touch it; the window takes both when it is
// built. A change reads the item once, at the first activation.
//
// A new item's code comes by F8 and the family and subfamily chooser where
// gStrucAP is "1" or "2", else by F10 (the server's next code for the first
// three characters), and leaving the code puts a numeric prefix into the
// family. After a new item the window can go on to the presentation window.
//
// Closing serves the caller: the item grid gets the changed description in
// its selected row after an accepted change; every caller is enabled and
// given the focus, unless the window handed over to the presentation window,
// which serves the caller when it closes in its turn.
class frmCat_ArticulosData final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosData();

    QLineEdit *IDArticulo() const { return m_IDArticulo; }
    QLineEdit *Descripcion() const { return m_Descripcion; }
    QLineEdit *IdFamilia() const { return m_IdFamilia; }
    QLineEdit *IdSubFamilia() const { return m_IdSubFamilia; }

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter, Esc and Tab visit the boxes of every usable tab, bringing the
    // tab of the box they reach to the front.
    bool focusNextPrevChild(bool next) override;

private:
    // Layout (frmCat_ArticulosData.cpp).
    QWidget *buildGenerales();
    QWidget *buildAdicionales();
    QWidget *buildAudit();
    void chainTabOrder();

    // Code and family boxes (frmCat_ArticulosCodigo.cpp).
    void buildCodeBoxes();
    void lookUpFamilia();
    void lookUpSubFamilia();
    void onCodeKey(QKeyEvent *event);
    void suggestCode();
    void openChooser();
    void familyFromCode();
    void openFamilias();
    void openSubFamilias();

    // Records.
    void clearArticulo();
    bool loadArticulo();
    void selectOpciones(const db::Recordset &item);
    void loadDetalle();
    void grabar();
    bool checkOpciones() const;
    QString saveStatement() const;
    void saveDetalle();
    enum class Next { Stay, Close, Another, Presentations };
    Next afterNewItem();
    void openPresentations();

    bool m_newMode = false;
    bool m_loaded = false;
    bool m_detailRead = false;
    bool m_presentationsOpened = false;
    bool m_changeAccepted = false;
    QString m_detailBase;
    QPointer<QWidget> m_caller;

    QLineEdit *m_IDArticulo;
    QLineEdit *m_Descripcion;
    QLineEdit *m_Descripcion2;
    QLabel *m_lSugerir;
    QTabWidget *m_SSTab1;
    QLineEdit *m_IdFamilia;
    QLineEdit *m_FAMILIANOMBRE;
    QLineEdit *m_IdSubFamilia;
    QLineEdit *m_SUBFAMILIANOMBRE;
    std::vector<OptionPair *> m_pairs;
    ui::KeyCombo *m_TipoLV;
    QLineEdit *m_Adicional1;
    QLineEdit *m_Adicional2;
    QLineEdit *m_EAN;
    QPlainTextEdit *m_Detalle;
    QLabel *m_IdUsuarioCrea;
    QLabel *m_FechaCrea;
    QLabel *m_IdUsuarioModifica;
    QLabel *m_FechaModifica;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
};

} // namespace qinv
