/*
 * Shows one electronic-document exchange: a reference label and three plain-text tabs holding the
 * XML, the JSON sent and the JSON received, plus a save button. ShowExchange writes only the parts
 * a caller supplies into the single viewer from the form registry and shows it. The design is laid
 * out in twips. fitToWindow runs from the constructor and on every resize while the window is not
 * minimized, keeping the tabs' margins to the window and the boxes' margins to the tabs. Saving
 * asks for a folder through the shared common dialog and writes each box through WriteTextFile.
 */
#include "invoicing/print/zJSON.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>

#include <algorithm>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// The design's client area and the margins its resize keeps, in twips.
constexpr int designWidth = 10695;
constexpr int designHeight = 10965;
constexpr int tabLeft = 120;
constexpr int tabTop = 600;
constexpr int tabWidthMargin = 480;
constexpr int tabHeightMargin = 1320;
constexpr int boxWidthMargin = 480;
constexpr int boxHeightMargin = 720;

// The common dialog's "no read-only box" and "name not validated" flags.
constexpr int saveFlags = 260;

// Each box sits on its own page at a fixed offset; its size is set later, by fitToWindow.
QPlainTextEdit *addTextTab(QTabWidget *tabs, const char *name, const QString &caption)
{
    auto *page = new QWidget;
    auto *box = ui::named<QPlainTextEdit>(name, page);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->move(ui::twips(180), ui::twips(120));
    tabs->addTab(page, caption);
    return box;
}

} // namespace

zJSON &zJSON::ShowExchange(const Exchange &exchange)
{
    // The registry returns the same window each time, so a second exchange overwrites the boxes it
    // supplies and keeps the rest.
    zJSON &viewer = ui::form<zJSON>();
    if (exchange.reference)
        viewer.m_referencia->setText(*exchange.reference);
    if (exchange.xml)
        viewer.m_txtXML->setPlainText(*exchange.xml);
    if (exchange.sent)
        viewer.m_jsonE->setPlainText(*exchange.sent);
    if (exchange.received)
        viewer.m_jsonR->setPlainText(*exchange.received);
    // Any negative tab leaves the current tab in front.
    if (exchange.tab >= 0)
        viewer.m_tabs->setCurrentIndex(exchange.tab);
    viewer.showForm();
    return viewer;
}

zJSON::zJSON()
{
    setObjectName(QStringLiteral("zJSON"));
    setCaption(QStringLiteral("FEL GT"));
    m_referencia = ui::named<QLabel>("Referencia", this);
    m_referencia->setGeometry(ui::twips(tabLeft), ui::twips(180), ui::twips(6000), ui::twips(300));
    QFont bold = m_referencia->font();
    bold.setBold(true);
    m_referencia->setFont(bold);
    m_cGrabar = ui::named<QPushButton>("cGrabar", QStringLiteral("Grabar Archivos"), this);
    m_cGrabar->resize(ui::twips(1800), ui::twips(400));
    m_tabs = ui::named<QTabWidget>("SSTab1", this);
    m_tabs->move(ui::twips(tabLeft), ui::twips(tabTop));
    m_txtXML = addTextTab(m_tabs, "txtXML", QStringLiteral("XML"));
    m_jsonE = addTextTab(m_tabs, "jsonE", QStringLiteral("JSONEnviado"));
    m_jsonR = addTextTab(m_tabs, "jsonR", QStringLiteral("JSONRecibido"));
    // Double-clicks reach the box's viewport rather than the box itself, so the filter is
    // installed there.
    m_txtXML->viewport()->installEventFilter(this);
    connect(m_cGrabar, &QPushButton::clicked, this, &zJSON::cGrabar_Click);
    resize(ui::twips(designWidth), ui::twips(designHeight));
    // Sizes the tabs and boxes for the design size at once.
    fitToWindow();
}

void zJSON::resizeEvent(QResizeEvent *event)
{
    ui::Form::resizeEvent(event);
    // A minimized window is skipped, so the last layout is still in place when it is restored.
    if (!isMinimized())
        fitToWindow();
}

// The tabs keep their margins to the window and the boxes theirs to the tabs;
// a window smaller than the margins leaves them empty rather than negative.
void zJSON::fitToWindow()
{
    // For example, a window of the design width, 10695 twips, gives tabs 10215 twips wide and
    // boxes 9735 twips wide.
    const int tabWidth = std::max(0, width() - ui::twips(tabWidthMargin));
    const int tabHeight = std::max(0, height() - ui::twips(tabHeightMargin));
    m_tabs->resize(tabWidth, tabHeight);
    const QSize box(std::max(0, tabWidth - ui::twips(boxWidthMargin)),
                    std::max(0, tabHeight - ui::twips(boxHeightMargin)));
    for (QPlainTextEdit *edit : {m_txtXML, m_jsonE, m_jsonR})
        edit->resize(box);
    // The button's right edge is lined up with the tabs' right edge; the position is clamped at 0
    // when the tabs are narrower than the button.
    m_cGrabar->move(std::max(0, ui::twips(tabLeft) + tabWidth - m_cGrabar->width()), ui::twips(120));
}

bool zJSON::eventFilter(QObject *watched, QEvent *event)
{
    // The event still goes on to the base filter, so the box's own double-click handling also
    // runs.
    if (watched == m_txtXML->viewport() && event->type() == QEvent::MouseButtonDblClick)
        SelectFieldText();
    return ui::Form::eventFilter(watched, event);
}

void zJSON::cGrabar_Click()
{
    // The dialog is shared, so every field is set here and nothing left over from another caller
    // is used.
    CommonDialog &cd = ui::form<zCommon>().CD();
    cd.dialogTitle = QStringLiteral("Select a directory");
    cd.initDir = QDir::homePath();
    cd.fileName = QStringLiteral("archivo");
    cd.flags = saveFlags;
    cd.filter = QStringLiteral("*.xml");
    // With cancelError set, a cancel throws DialogCancelled, which ends the save silently.
    cd.cancelError = true;
    try {
        cd.ShowSave();
    } catch (const DialogCancelled &) {
        return;
    }
    // Only the folder of the chosen name counts; the name itself is a placeholder.
    const QString folder = QFileInfo(cd.fileName).absolutePath() + QLatin1Char('/');
    const QString reference = m_referencia->text();
    // For example, reference "ABC" gives ABC.xml, ABC-JsonE.json and ABC-JsonR.json. An empty
    // label gives names made only of the suffixes.
    const std::pair<QString, const QPlainTextEdit *> files[] = {
        {reference + QStringLiteral(".xml"), m_txtXML},
        {reference + QStringLiteral("-JsonE.json"), m_jsonE},
        {reference + QStringLiteral("-JsonR.json"), m_jsonR},
    };
    // A failed file does not stop the others; each failure gets its own message naming the full
    // path.
    for (const auto &[name, box] : files)
        if (!WriteTextFile(folder, name, box->toPlainText()))
            ShowError(QStringLiteral("NO SE PUDO GRABAR EL ARCHIVO ") + folder + name);
}

bool zJSON::WriteTextFile(const QString &folder, const QString &fileName, const QString &text)
{
    QFile file(folder + fileName);
    // Truncate replaces any earlier file of the same name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // One byte a character, as the services' own texts are: "?" for what Latin-1 lacks.
    // The boxes hold their lines with LF; the files have always had CR LF.
    QString lines = text;
    // For example, "a\nb" is written as "a\r\nb\r\n", one CR LF more than the box holds.
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray bytes = lines.toLatin1() + "\r\n";
    // A short write counts as a failure. The error is checked after close, so a failure while
    // flushing is reported too.
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace qinv
