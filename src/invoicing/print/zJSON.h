#pragma once

#include <QString>

#include <optional>

#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qinv {

// One exchange of an electronic document with a certifier or a tax service:
// the document's reference, its XML, the request sent and the answer received,
// one text a tab. The services fill the boxes themselves and show the window
// modeless; a box a caller leaves alone keeps what it held.
class zJSON final : public ui::Form {
    Q_OBJECT
public:
    // What a service puts into the viewer; what it leaves out keeps its text.
    struct Exchange {
        std::optional<QString> reference = std::nullopt;
        std::optional<QString> xml = std::nullopt;
        std::optional<QString> sent = std::nullopt;
        std::optional<QString> received = std::nullopt;
        int tab = -1; // the tab to bring forward, from 0; -1 leaves it
    };
    // Fills the one viewer and shows it modeless, without waiting for it.
    static zJSON &ShowExchange(const Exchange &exchange);

    zJSON();

    QLabel *Referencia() const { return m_referencia; }
    QTabWidget *SSTab1() const { return m_tabs; }
    QPlainTextEdit *txtXML() const { return m_txtXML; }
    QPlainTextEdit *jsonE() const { return m_jsonE; }
    QPlainTextEdit *jsonR() const { return m_jsonR; }
    QPushButton *cGrabar() const { return m_cGrabar; }

    // Saves the three texts into a folder the user picks, as reference + ".xml",
    // "-JsonE.json" and "-JsonR.json".
    void cGrabar_Click();
    // One text file: the text in Latin-1 and one CR LF, replacing a file of
    // that name. False when it could not be written.
    static bool WriteTextFile(const QString &folder, const QString &fileName, const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitToWindow();

    QLabel *m_referencia;
    QTabWidget *m_tabs;
    QPlainTextEdit *m_txtXML;
    QPlainTextEdit *m_jsonE;
    QPlainTextEdit *m_jsonR;
    QPushButton *m_cGrabar;
};

} // namespace qinv
