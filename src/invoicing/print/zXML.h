#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qinv {

// A test window of the certifier's SOAP listener: posts the XML typed on the
// first tab and shows the answer on the second. No option opens it.
class zXML final : public ui::Form {
    Q_OBJECT
public:
    zXML();

    QTabWidget *SSTab1() const { return m_tabs; }
    QPlainTextEdit *txtXML() const { return m_txtXML; }
    QPlainTextEdit *rXML() const { return m_rXML; }

    void cInfile_Click();

private:
    QTabWidget *m_tabs;
    QPlainTextEdit *m_txtXML;
    QPlainTextEdit *m_rXML;
    QLineEdit *m_txtTAg;
};

} // namespace qinv
