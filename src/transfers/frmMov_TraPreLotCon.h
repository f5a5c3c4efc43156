#pragma once

#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;

namespace qinv {

namespace ui {
class Grid;
}

// The presentation and lot change requests, in two roles told by the Tag the
// main window sets: "I" the requester (IM7), who creates, opens, requests and
// deletes; anything else the authorizer (IM12), who authorizes, rejects and
// opens a request to look at it. Every activation reads the role again and
// the list of its requests.
class frmMov_TraPreLotCon final : public ui::Form {
    Q_OBJECT
public:
    enum Column { ColNumero = 1, ColFecha, ColUsuario, ColBodega, ColEstado, ColObservaciones };

    frmMov_TraPreLotCon();

    ui::Grid *vsData() const { return m_vsData; }
    QToolBar *toolbar() const { return m_toolbar; }
    bool isRequester() const;

    void GetDataTPL();
    void OpenTraPreLot();
    void RequestTraPreLot();
    void DeleteTraPreLot();
    void AuthorizeTraPreLot();
    void RejectTraPreLot();

protected:
    void onActivate() override;

private:
    void updateControls();
    void nuevo();
    // The number of the current request; false when no request row is current.
    bool current(qint64 &number) const;

    QToolBar *m_toolbar;
    ui::Grid *m_vsData;
};

// The header of a new request: warehouse and observations. A saved request
// goes straight on into its document window.
class frmMov_TraPreLotNew final : public ui::Form {
    Q_OBJECT
public:
    frmMov_TraPreLotNew();

    QLabel *IdTraPreLot() const { return m_idTraPreLot; }
    QLabel *Fecha() const { return m_fecha; }
    QLineEdit *IdBodega() const { return m_idBodega; }
    QLineEdit *Bodega() const { return m_bodega; }
    QPlainTextEdit *Observaciones() const { return m_observaciones; }

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void grabar();

    QLabel *m_idTraPreLot;
    QLabel *m_fecha;
    QLineEdit *m_idBodega;
    QLineEdit *m_bodega;
    QPlainTextEdit *m_observaciones;
    bool m_saved = false;
};

// The observations of a request, read again at every activation; the
// document window puts the number into its Tag.
class frmMov_TraPreLotNotas final : public ui::Form {
    Q_OBJECT
public:
    frmMov_TraPreLotNotas();
    QPlainTextEdit *Notas() const { return m_notas; }

protected:
    void onActivate() override;

private:
    QPlainTextEdit *m_notas;
};

} // namespace qinv
