/*
 * A test window that posts the XML on its first tab to the certifier's SOAP listener and shows the
 * raw answer on the second. The text is parsed and written out again before it is sent; text that
 * does not parse is sent as an empty body. Of the buttons, only InCae is connected, and its
 * handler runs inside Guarded.
 */
#include "invoicing/print/zXML.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <pugixml.hpp>

#include <sstream>

#include "invoicing/fel/FelServices.h"
#include "platform/net/Http.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

// The box itself is the tab page, so the tab widget sizes it; no resize code is needed here.
QPlainTextEdit *addTextTabXML(QTabWidget *tabs, const char *name, const QString &caption)
{
    auto *box = ui::named<QPlainTextEdit>(name);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tabs->addTab(box, caption);
    return box;
}

// The document as the XML reader gives it back; empty when the text is not XML.
QByteArray documentText(const QString &text)
{
    // Parsing drops whitespace-only text between elements and raw output adds none, so "<a>\n
    // <b/>\n</a>" is sent as "<a><b/></a>", with no XML declaration.
    pugi::xml_document doc;
    const QByteArray utf8 = text.toUtf8();
    if (!doc.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default | pugi::parse_declaration,
                         pugi::encoding_utf8))
        return {};
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

} // namespace

zXML::zXML()
{
    setObjectName(QStringLiteral("zXML"));
    setCaption(QStringLiteral("InCae"));
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    m_txtTAg = ui::addNamed<QLineEdit>(buttons, "txtTAg");
    // Only InCae does something; the other buttons are kept as the window shows them.
    ui::addNamed<QPushButton>(buttons, "cInNit", QStringLiteral("InNit"));
    auto *inCae = ui::addNamed<QPushButton>(buttons, "cInfile", QStringLiteral("InCae"));
    ui::addNamed<QPushButton>(buttons, "cBuscarXML", QStringLiteral("Buscar XML"));
    ui::addNamed<QPushButton>(buttons, "Decode", QStringLiteral("Base64Decode"));
    ui::addNamed<QPushButton>(buttons, "cG4S", QStringLiteral("G4SProcess"));
    layout->addLayout(buttons);
    m_tabs = ui::addNamed<QTabWidget>(layout, "SSTab1");
    m_txtXML = addTextTabXML(m_tabs, "txtXML", QStringLiteral("OutXML"));
    m_rXML = addTextTabXML(m_tabs, "rXML", QStringLiteral("Response"));
    connect(inCae, &QPushButton::clicked, this, [this] { Guarded([this] { cInfile_Click(); }); });
    resize(ui::twips(10000), ui::twips(8000));
}

void zXML::cInfile_Click()
{
    // The same listener address serves as the SOAPAction header and as the address posted to.
    const QString listener = felServices().soapListener;
    net::HttpClient client;
    client.setHeader(QStringLiteral("SOAPAction"), listener);
    // Unparsable XML is still posted, as an empty body.
    const net::HttpAnswer answer =
        client.post(listener, documentText(m_txtXML->toPlainText()), QStringLiteral("text/xml; charset=utf-8"));
    // When there is no answer, the response tab keeps its earlier text.
    if (!answer.answered) {
        ShowError(answer.error);
        return;
    }
    // The body is read as UTF-8 whatever charset the answer declares.
    m_rXML->setPlainText(QString::fromUtf8(answer.body));
}

} // namespace qinv
