#pragma once

#include "platform/ui/Form.h"

class QToolBar;

namespace qinv {

namespace ui {
class Grid;
}

// The documents of one owner (a lot, an item, a supplier or a formula
// version): the category is gIdOpcionDoc, the owner key the window's Tag.
// Rows near or past their expiry are coloured; a double-click opens the
// document in the browser; the toolbar adds, changes and deletes documents
// and opens their types, each behind X05. For lots the "PDT" column keeps the
// default document. The grid is read again every time the window becomes
// active, so what the upload and types windows changed shows at once.
// Closing it enables gCallerForm and gives it the focus.
class frmCat_LotesDocumentos final : public ui::Form {
    Q_OBJECT
public:
    // Columns of vsData; column 0 is the fixed selector.
    enum Column {
        ColIdDocumento = 1,
        ColNombre,
        ColPdt,
        ColTipoDocumento,
        ColProveedor,
        ColTipoArticulo,
        ColDescripcion,
        ColUsuario,
        ColFecha,
        ColOLink,
        ColVence,
        ColNotas,
        ColumnCount
    };

    frmCat_LotesDocumentos();

    ui::Grid *vsData() const { return m_vsData; }
    QToolBar *Toolbar1() const { return m_toolbar; }

    // Reads the owner's documents again into the grid. A failure leaves the
    // grid as it was and reaches the caller.
    void GetDataDocs();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void nuevo();
    void modificar();
    void eliminar();
    void tipos();
    void openDocument(int row);
    void beforeEdit(int row, int col, bool *cancel);
    void afterEdit(int row, int col);
    bool hasDataRow() const;
    // Runs a write about one document; false when the server refused it (the
    // refusal is shown). A failing statement raises.
    bool runDocumentWrite(const QString &sql);
    void openUploadWindow(bool newRecord, const QString &documentKey);

    QToolBar *m_toolbar;
    ui::Grid *m_vsData;
    bool m_closing = false;
};

// Opens the documents window for one owner, as every opener must: the
// category first (loading the window reads it), then the opener becomes
// gCallerForm and is disabled, then the caption and the owner key are set,
// and the window is shown. `ownerText` is the item as the opener shows it,
// for the caption of item documents.
void OpenDocuments(QWidget *opener, int category, const QString &ownerKey, const QString &ownerText = {});

} // namespace qinv
