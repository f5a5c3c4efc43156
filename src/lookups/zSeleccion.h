#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QPushButton;

namespace qinv {

namespace ui {
class ListView;
}

// A check list from which a report filter chooses any number of codes of one
// kind (invoice series, warehouses, salespeople, receipt series). Nothing is
// kept on the server: the opener's button holds the chosen codes in its Tag,
// joined by "," in the order of the list; they tick the list when it opens and
// are written back, whatever was ticked, when it closes. The opener stays
// usable while the list is open.
//
// The kind, the button and the opener are taken from the hand-over values
// when the window loads and kept for this opening, so that another opening
// while it is open (another button of the same filter) cannot send this
// list's codes into that button: that opening only brings this window back.
// The list is filled once per opening, so ticks survive going to another
// window and back.
class zSeleccion final : public ui::Form {
    Q_OBJECT
public:
    zSeleccion();

    ui::ListView *list() const { return m_lvData; }
    // The codes of the ticked rows in list order, joined by ",".
    QString selectionText() const;

    // Fills the list from the server, ticking the codes of the button's Tag;
    // false when the server failed.
    bool LoadSeleccion();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void tickAll(bool on);

    ui::ListView *m_lvData;
    QPushButton *m_cMarcar;
    QPushButton *m_cDesmarcar;

    qint16 m_kind = 0;
    QPointer<QPushButton> m_button;
    QPointer<QWidget> m_caller;
    QString m_sql;
    QString m_codeField;
    QString m_textField;
    bool m_filled = false;
};

// The kinds the filters choose from.
namespace selection {
constexpr qint16 InvoiceSeries = 1;
constexpr qint16 Warehouses = 2;
constexpr qint16 Salespeople = 3;
constexpr qint16 ReceiptSeries = 4;      // receivable transactions of types R and N
constexpr qint16 ReceiptSeriesTypeC = 5; // receivable transactions of type C
} // namespace selection

// A filter's button opens the list of `kind` for the codes in its own Tag.
zSeleccion &openSelection(QWidget *caller, QPushButton *button, qint16 kind);

} // namespace qinv
