#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace qinv {

class frmMov_Traslados2ArtCon;

// The quantity of one transfer line chosen in the stock search: the
// presentation and lot as the search lists them, with the lot's customs
// declaration. Enter writes the line to the search's transfer (a quantity of
// 0 or none is sent as 0: the server answers); after it the search reads its
// lots again and this window closes. Closing it in any way gives the search
// the turn back.
class frmMov_Traslados2ArtData final : public ui::Form {
    Q_OBJECT
public:
    // What the search hands over, as its grids show it.
    struct Line {
        QString idPresentacion;
        QString idArticulo;
        QString descripcion;
        QString presentacion;
        QString proveedor;
        QString idLote;
        QString lote;
        QString idDua;
        QString lineaDua;
    };

    frmMov_Traslados2ArtData();

    // Shown for `search`, which is disabled meanwhile.
    static frmMov_Traslados2ArtData &openFor(frmMov_Traslados2ArtCon &search, const Line &line);

    void AddArticulo();

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    QPointer<frmMov_Traslados2ArtCon> m_search;

    QLabel *m_IdPresentacion;
    QLabel *m_IdArticulo;
    QLabel *m_Descripcion;
    QLabel *m_Presentacion;
    QLabel *m_Proveedor;
    QLabel *m_Lote;
    QLabel *m_IdDua;
    QLabel *m_LineaDua;
    QLineEdit *m_Cantidad;
};

} // namespace qinv
