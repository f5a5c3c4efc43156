/*
 * Provides a common-dialog object: the caller sets properties, calls a Show method, then reads the
 * results or m_canceled back. Functions in cdlg are pure conversions between the stored numbers
 * and Qt's values. A printer that comes out of a printer or page-setup dialog is kept with its
 * device name, accepted or not. The next dialog starts from it after writing the stored properties
 * over it. A cancel sets m_canceled, and may throw when m_cancelError is set. In ambient user
 * mode, the first read or write of a printer property fills everything from the default printer.
 */
#include "shell/CDlg.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ui/Dialogs.h"
#include "shell/Formato.h"

namespace qinv {

namespace cdlg {

namespace {

constexpr double MillimetresPerInch = 25.4;

// Factor from a margin in millimetres to the dialog's stored units: thousandths of an inch (about
// 39.37 per mm) or hundredths of a millimetre (100 per mm).
double dialogFactor(qint32 units)
{
    return units == Inches ? 1000.0 / MillimetresPerInch : 100.0;
}

} // namespace

QString filterList(const QString &filter)
{
    // Each '|' becomes a NUL character and one more NUL ends the list: "A|*.a" gives A, NUL, *.a,
    // NUL.
    QString list = filter;
    list.replace(QLatin1Char('|'), QChar(0));
    list.append(QChar(0));
    return list;
}

QString qtFilter(const QString &filter)
{
    // Windows wrote some filters as a bare description or pattern
    // ("Excel Workbook (*.xls)", "*.xml"): the desktop dialog reads those as they are.
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    // Description and pattern alternate. "Text (*.txt)|*.txt|All|*.*;*.x" gives "Text (*.txt);;All
    // (*.* *.x)". The first keeps its text because it already ends with its patterns.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // A description left without its pattern is dropped, as the dialog always ignored it.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        const QString shown = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        // The desktop dialog takes the patterns from the parentheses; a
        // description that already shows them keeps its text.
        if (patterns.isEmpty() || description.endsWith(shown))
            entries << description;
        else
            entries << description + QLatin1Char(' ') + shown;
    }
    return entries.join(QStringLiteral(";;"));
}

QString cleanFileName(const QString &name)
{
    QString s = name;
    // Repeated until none remain, so "///" becomes "/".
    while (s.contains(QLatin1String("//")))
        s.replace(QLatin1String("//"), QLatin1String("/"));
    while (s.contains(QLatin1String("\\\\")))
        s.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    if (s.isEmpty())
        return s;
    // A drive's colon before the first backslash stays; without a backslash
    // only the last character is looked at.
    qsizetype from = s.indexOf(QLatin1Char('\\'));
    if (from < 0)
        from = s.size() - 1;
    // "C:\a?b" keeps "C:" and cleans "\a?b" to "\ab". "file:" without a backslash loses only its
    // last colon.
    QString tail = s.mid(from);
    for (const QChar c : QStringLiteral(":?*\"><|"))
        tail.remove(c);
    return s.left(from) + tail;
}

QString proposedFileName(const QString &cleanName, qint32 maxFileSize, qint32 flags)
{
    // Multiple selection uses the multi-select buffer size and a maxFileSize below 1 uses the
    // default. The name keeps size - 1 characters: with 10, at most 9.
    const qint32 size =
        flags & FileAllowMultiSelect ? MultiSelectBufferSize : (maxFileSize < 1 ? DefaultMaxFileSize : maxFileSize);
    return cleanName.left(size - 1);
}

qint32 defaultCustomColor(int index)
{
    // Index 0 is white (255 in each channel), and each later index is 16 steps darker.
    const qint32 grey = 255 - 16 * index;
    return grey | grey << 8 | grey << 16;
}

QColor toQColor(qint32 color)
{
    // Red sits in the low byte. Any bit set in the top byte gives an invalid QColor.
    if (quint32(color) & 0xFF000000u)
        return {};
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

qint32 fromQColor(const QColor &color)
{
    // An invalid colour is stored as 0, which is black.
    if (!color.isValid())
        return 0;
    return color.red() | color.green() << 8 | color.blue() << 16;
}

qint32 roundWhole(double value)
{
    // Rounds to the nearest whole number under the current rounding mode, normally ties to even,
    // so 2.5 gives 2.
    return qint32(std::nearbyint(value));
}

qint32 dialogUnits(qint32 unitsForUser, bool usMeasurement)
{
    // An explicit unit is kept; any other value lets the locale decide, inches for US measurement.
    if (unitsForUser == Inches || unitsForUser == Millimetres)
        return unitsForUser;
    return usMeasurement ? Inches : Millimetres;
}

qint32 marginToDialog(float millimetres, qint32 units)
{
    // 10 mm becomes 394 in inch units and 1000 in millimetre units.
    return roundWhole(dialogFactor(units) * millimetres);
}

float marginFromDialog(qint32 value, qint32 units)
{
    // Rounds down to hundredths after adding 0.49. 394 inch units give 10.02 mm, and 1000
    // millimetre units give 10.00 mm.
    return float(std::floor((value + 0.49) / dialogFactor(units) * 100.0) / 100.0);
}

float convertMargin(float value, qint32 from, qint32 to)
{
    if (from == to)
        return value;
    // Only the two units are known: one inch converts to 25.4 mm and back.
    return float(to == Millimetres ? value * MillimetresPerInch : value / MillimetresPerInch);
}

} // namespace cdlg

namespace {

std::unique_ptr<QPrinter> newPrinter(const QString &deviceName)
{
    // A printer with no device name stays on the printer system's default.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!deviceName.isEmpty())
        printer->setPrinterName(deviceName);
    return printer;
}

// The device the user chose: the printer system's name for it when it has one;
// none when the output went to a file; else the one handed to the dialog, which
// the printer system may not know (a machine without printers).
QString chosenDeviceName(const QPrinter &printer, const QString &handedIn)
{
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        return printer.printerName();
    if (!printer.outputFileName().isEmpty())
        return {};
    return handedIn;
}

// The numbers the printer properties have always used: orientation 1 portrait,
// 2 landscape; colour 1 monochrome, 2 colour; duplex 1 simplex, 2 long edge,
// 3 short edge; paper by its Windows paper number; quality in dots per inch.
qint32 orientationOf(const QPrinter &p)
{
    return p.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

qint32 colorModeOf(const QPrinter &p)
{
    return p.colorMode() == QPrinter::Color ? 2 : 1;
}

qint32 duplexOf(const QPrinter &p)
{
    // Auto duplex is stored as long edge (2); a value not listed falls back to simplex.
    switch (p.duplex()) {
    case QPrinter::DuplexNone:
        return 1;
    case QPrinter::DuplexShortSide:
        return 3;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide:
        return 2;
    }
    return 1;
}

} // namespace

CDlg::CDlg()
{
    // Custom colours start as a ramp of greys from white.
    for (int i = 0; i < cdlg::CustomColorCount; ++i)
        m_customColors[size_t(i)] = cdlg::defaultCustomColor(i);
}

CDlg::~CDlg() = default;

void CDlg::setAction(qint16 action)
{
    // Only 1, 2, 5 and 6 open a dialog; any other number does nothing.
    switch (action) {
    case 1:
        ShowOpen();
        break;
    case 2:
        ShowSave();
        break;
    case 5:
        ShowPrinter();
        break;
    case 6:
        ShowHelp();
        break;
    default:
        break;
    }
}

void CDlg::cancelled()
{
    m_canceled = true;
    // The flag is set before the throw, so a caller that catches the error still sees m_canceled.
    if (m_cancelError)
        throw CDlgError(cdlg::CancelErrorNumber, QStringLiteral("Cancel Pressed"));
}

void CDlg::ShowOpen(qint32 extraFlags)
{
    showFile(false, extraFlags);
}

void CDlg::ShowSave(qint32 extraFlags)
{
    showFile(true, extraFlags);
}

void CDlg::showFile(bool save, qint32 extraFlags)
{
    // Only one file comes back from this platform's dialog, also with multiple
    // selection allowed: the answer the old dialog gave for one chosen file.
    const qint32 flags = cdlg::dialogFlags(m_flags, extraFlags) | cdlg::FileNoChangeDir;
    ui::FileRequest request;
    request.title = m_dialogTitle;
    request.folder = m_initDir;
    request.fileName = cdlg::proposedFileName(cdlg::cleanFileName(m_fileName), m_maxFileSize, flags);
    request.filter = cdlg::qtFilter(m_filter);
    QString path = save ? ui::dialogs().saveFile(request) : ui::dialogs().openFile(request);
    // The name and title are cleared before cancelled, so they are already empty when it throws.
    if (path.isEmpty()) {
        m_fileName.clear();
        m_fileTitle.clear();
        cancelled();
        return;
    }
    QString ext = m_defaultExt;
    // Leading dots are dropped, so ".xls" and "xls" both add ".xls", and only to a path that has
    // no extension.
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (!ext.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + ext;
    m_fileName = QDir::toNativeSeparators(path);
    m_fileTitle = QFileInfo(path).fileName();
    m_canceled = false;
}

void CDlg::ShowColor(qint32)
{
    // This platform's colour dialog takes no list of custom colours; they stay stored here.
    const std::optional<QColor> chosen = ui::dialogs().color(cdlg::toQColor(m_color));
    if (!chosen) {
        cancelled();
        return;
    }
    // The colour is stored with red in the low byte, the form toQColor reads.
    m_color = cdlg::fromQColor(*chosen);
    m_canceled = false;
}

void CDlg::ShowFont(qint32)
{
    const std::optional<QFont> chosen = ui::dialogs().font(m_font);
    if (!chosen) {
        cancelled();
        return;
    }
    // Only weights of 700 and above count as bold, so a 600 weight clears bold. Attributes other
    // than these six keep their old values.
    m_font.setBold(chosen->weight() > 699);
    m_font.setItalic(chosen->italic());
    m_font.setUnderline(chosen->underline());
    m_font.setStrikeOut(chosen->strikeOut());
    m_font.setFamily(chosen->family());
    setFontSize(cdlg::roundWhole(chosen->pointSizeF()));
    m_canceled = false;
}

std::unique_ptr<QPrinter> CDlg::startingPrinter(qint32 flags, QString &deviceName)
{
    // Asking for the default drops any held printer, so no earlier choice carries over.
    if (flags & cdlg::PrintReturnDefault) {
        m_printer.reset();
        m_heldDeviceName.clear();
    }
    if (m_printer) {
        // The stored properties win over what the held printer last had, so setters called since
        // the last dialog reach the next one.
        writePrinter(*m_printer);
        deviceName = m_heldDeviceName;
        m_heldDeviceName.clear();
        // The held printer moves out and m_printer is left empty until a dialog ends.
        return std::move(m_printer);
    }
    deviceName = ui::dialogs().defaultPrinterName();
    return newPrinter(deviceName);
}

void CDlg::writePrinter(QPrinter &p) const
{
    if (m_paperSize > 0) {
        // Paper is stored as its Windows paper number; one Qt cannot match gives Custom and leaves
        // the size alone.
        const QPageSize::PageSizeId id = QPageSize::id(m_paperSize);
        if (id != QPageSize::Custom)
            p.setPageSize(QPageSize(id));
    }
    // Only values in range are written: 0 or anything unknown leaves the printer's own setting.
    if (m_duplex >= 1 && m_duplex <= 3) {
        constexpr QPrinter::DuplexMode modes[] = {QPrinter::DuplexNone, QPrinter::DuplexLongSide,
                                                  QPrinter::DuplexShortSide};
        p.setDuplex(modes[m_duplex - 1]);
    }
    if (m_orientation == 1 || m_orientation == 2)
        p.setPageOrientation(m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (m_printQuality > 0)
        p.setResolution(m_printQuality);
    if (m_colorMode == 1 || m_colorMode == 2)
        p.setColorMode(m_colorMode == 2 ? QPrinter::Color : QPrinter::GrayScale);
    // Copies and collation are written every time, with no range check.
    p.setCopyCount(quint16(m_copies));
    p.setCollateCopies(m_collate);
}

void CDlg::readPrinter(const QPrinter &p, bool withCopies)
{
    // The paper source has no counterpart in this platform's printer settings:
    // PaperBin stays what it was.
    m_orientation = orientationOf(p);
    // Paper, quality, colour and duplex are always overwritten; copies only when withCopies is
    // true.
    m_paperSize = p.pageLayout().pageSize().windowsId();
    m_printQuality = p.resolution();
    m_colorMode = colorModeOf(p);
    m_duplex = duplexOf(p);
    if (withCopies) {
        // A copy count of 0 is stored as 1.
        m_copies = std::max(p.copyCount(), 1);
        m_collate = p.collateCopies();
    }
}

void CDlg::acceptPrinter(std::unique_ptr<QPrinter> printer, const QString &deviceName)
{
    const QSizeF paper = printer->pageLayout().pageSize().size(QPageSize::Millimeter);
    // Tenths of a millimetre with the short side as width, whatever the orientation: A4 gives 2100
    // by 2970.
    m_paperWidth = cdlg::roundWhole(std::min(paper.width(), paper.height()) * 10);
    m_paperHeight = cdlg::roundWhole(std::max(paper.width(), paper.height()) * 10);
    m_deviceName = deviceName;
    // No device gives no driver name, and the port is always cleared.
    m_driverName = deviceName.isEmpty() ? QString() : QPrinterInfo::printerInfo(deviceName).makeAndModel();
    m_port.clear();
    m_printer = std::move(printer);
    // The accepted printer and its name are held for the next dialog.
    m_heldDeviceName = deviceName;
    // Set here, so loadPrinterInfoIfNeeded stops filling from the default printer after the first
    // dialog ends with a printer.
    m_printerInfo = true;
    m_canceled = false;
}

void CDlg::ShowPrinter(qint32 extraFlags)
{
    const qint32 flags = cdlg::dialogFlags(m_flags, extraFlags);
    // The pages are narrowed to 16 bits before use and restored from these narrowed values when
    // the dialog sets no range.
    const quint16 fromPage = quint16(m_fromPage);
    const quint16 toPage = quint16(m_toPage);
    QString deviceName;
    std::unique_ptr<QPrinter> printer = startingPrinter(flags, deviceName);

    // Page numbers win over selection when both flags are set.
    printer->setPrintRange(flags & cdlg::PrintPageNums    ? QPrinter::PageRange
                           : flags & cdlg::PrintSelection ? QPrinter::Selection
                                                          : QPrinter::AllPages);
    // An empty or reversed range is not handed to the printer.
    if (fromPage >= 1 && toPage >= fromPage)
        printer->setFromTo(fromPage, toPage);

    if (flags & cdlg::PrintReturnDefault) {
        // No dialog: the default printer, as if the user had accepted it.
        if (deviceName.isEmpty()) {
            cancelled();
            return;
        }
    } else {
        // The copy count is set again after writePrinter so the dialog opens with m_copies.
        printer->setCopyCount(quint16(m_copies));
        if (!ui::dialogs().print(*printer)) {
            // A refused dialog still keeps its printer, so the next dialog opens where the user
            // left it.
            m_printer = std::move(printer);
            m_heldDeviceName = deviceName;
            cancelled();
            return;
        }
    }

    const qint32 range = printer->printRange() == QPrinter::Selection   ? cdlg::PrintSelection
                         : printer->printRange() == QPrinter::PageRange ? cdlg::PrintPageNums
                                                                        : 0;
    // Only the selection and page-number bits change; every other flag stays as set.
    m_flags = (m_flags & ~(cdlg::PrintSelection | cdlg::PrintPageNums)) | range;
    if (printer->fromPage() > 0) {
        m_fromPage = printer->fromPage();
        m_toPage = printer->toPage();
    } else {
        m_fromPage = fromPage;
        m_toPage = toPage;
    }
    m_min = quint16(m_min);
    m_max = quint16(m_max);
    // Copies come back from the print dialog, unlike page setup.
    readPrinter(*printer, true);
    const QString chosen = chosenDeviceName(*printer, deviceName);
    acceptPrinter(std::move(printer), chosen);
}

void CDlg::ShowPageSetup(qint32 extraFlags)
{
    const qint32 remembered = m_units;
    // The margins are held in millimetres during the dialog because marginToDialog takes
    // millimetres; the caller's unit is restored before returning.
    setUnits(cdlg::Millimetres);
    const qint32 shown = cdlg::dialogUnits(m_unitsForUser, QLocale().measurementSystem() == QLocale::ImperialUSSystem);
    const QPageLayout::Unit unit = shown == cdlg::Inches ? QPageLayout::Inch : QPageLayout::Millimeter;
    // The dialog's stored units per Qt unit: thousandths of an inch per inch, hundredths of a
    // millimetre per millimetre.
    const double perUnit = shown == cdlg::Inches ? 1000.0 : 100.0;

    QString deviceName;
    std::unique_ptr<QPrinter> printer = startingPrinter(cdlg::dialogFlags(m_flags, extraFlags), deviceName);
    // Each margin goes through the stored units first, so it is rounded as the dialog would round
    // it.
    auto toDialog = [&](Side side) { return cdlg::marginToDialog(m_margins[size_t(side)].value, shown) / perUnit; };
    printer->setPageMargins(
        QMarginsF(toDialog(Side::Left), toDialog(Side::Top), toDialog(Side::Right), toDialog(Side::Bottom)), unit);

    const bool accepted = ui::dialogs().pageSetup(*printer);
    if (accepted) {
        const QMarginsF back = printer->pageLayout().margins(unit);
        const double values[] = {back.left(), back.right(), back.top(), back.bottom()};
        for (size_t i = 0; i < m_margins.size(); ++i) {
            Margin &m = m_margins[i];
            m.value = cdlg::marginFromDialog(cdlg::roundWhole(values[i] * perUnit), shown);
            // The minimums make the same trip through the dialog's units.
            m.minimum = cdlg::marginFromDialog(cdlg::marginToDialog(m.minimum, shown), shown);
        }
        readPrinter(*printer, false);
        const QString chosen = chosenDeviceName(*printer, deviceName);
        acceptPrinter(std::move(printer), chosen);
    } else {
        m_printer = std::move(printer);
        m_heldDeviceName = deviceName;
    }
    // Restored before cancelled, so the units are right even when it throws.
    setUnits(remembered);
    if (!accepted)
        cancelled();
}

void CDlg::setInitDir(const QString &dir)
{
    m_initDir = TrimBlanks(dir);
}

void CDlg::setRootFolder(const QString &folder)
{
    m_rootFolder = TrimBlanks(folder);
}

qint32 CDlg::CustomColors(int index) const
{
    // Reading out of range throws the subscript error, while setCustomColors ignores the same
    // index.
    if (index < 0 || index >= cdlg::CustomColorCount)
        throw CDlgError(cdlg::SubscriptErrorNumber, QStringLiteral("El subíndice está fuera del intervalo"));
    return m_customColors[size_t(index)];
}

void CDlg::setCustomColors(int index, qint32 color)
{
    if (index >= 0 && index < cdlg::CustomColorCount)
        m_customColors[size_t(index)] = color;
}

void CDlg::setFont(const QFont *font)
{
    // A null font changes nothing.
    if (font)
        m_font = *font;
}

qint32 CDlg::FontSize() const
{
    return cdlg::roundWhole(m_font.pointSizeF());
}

void CDlg::setFontSize(qint32 size)
{
    // 0 or a negative size is ignored.
    if (size > 0)
        m_font.setPointSize(size);
}

void CDlg::setMin(qint32 value)
{
    m_min = value;
    // Each setter pulls the other bound along: setMin(10) with a max of 5 makes the max 10.
    if (m_min > m_max)
        m_max = m_min;
}

void CDlg::setMax(qint32 value)
{
    m_max = value;
    if (m_max < m_min)
        m_min = m_max;
}

void CDlg::loadPrinterInfoIfNeeded()
{
    // Runs at most once, until a dialog ends with a printer. With no default printer it cancels,
    // which can throw from any property accessor.
    if (m_ambientUserMode && !m_printerInfo)
        ShowPrinter(cdlg::PrintReturnDefault | cdlg::PrintReturnDc);
}

void CDlg::setPrinterValue(qint32 &field, qint32 value)
{
    loadPrinterInfoIfNeeded();
    // In ambient user mode a 0 leaves the stored value, which keeps what the default printer gave.
    if (m_ambientUserMode && value == 0)
        return;
    field = value;
}

qint32 CDlg::hdc()
{
    loadPrinterInfoIfNeeded();
    return m_hdc;
}

qint32 CDlg::Orientation()
{
    loadPrinterInfoIfNeeded();
    return m_orientation;
}

void CDlg::setOrientation(qint32 value)
{
    setPrinterValue(m_orientation, value);
}

qint32 CDlg::PaperSize()
{
    loadPrinterInfoIfNeeded();
    return m_paperSize;
}

void CDlg::setPaperSize(qint32 value)
{
    setPrinterValue(m_paperSize, value);
}

qint32 CDlg::PrintQuality()
{
    loadPrinterInfoIfNeeded();
    return m_printQuality;
}

void CDlg::setPrintQuality(qint32 value)
{
    setPrinterValue(m_printQuality, value);
}

qint32 CDlg::ColorMode()
{
    loadPrinterInfoIfNeeded();
    return m_colorMode;
}

void CDlg::setColorMode(qint32 value)
{
    setPrinterValue(m_colorMode, value);
}

qint32 CDlg::Duplex()
{
    loadPrinterInfoIfNeeded();
    return m_duplex;
}

void CDlg::setDuplex(qint32 value)
{
    setPrinterValue(m_duplex, value);
}

qint32 CDlg::PaperBin()
{
    loadPrinterInfoIfNeeded();
    return m_paperBin;
}

void CDlg::setPaperBin(qint32 value)
{
    setPrinterValue(m_paperBin, value);
}

QString CDlg::DriverName()
{
    loadPrinterInfoIfNeeded();
    return m_driverName;
}

QString CDlg::DeviceName()
{
    loadPrinterInfoIfNeeded();
    return m_deviceName;
}

QString CDlg::Port()
{
    loadPrinterInfoIfNeeded();
    return m_port;
}

float CDlg::PaperWidth()
{
    loadPrinterInfoIfNeeded();
    // Stored in tenths of a millimetre: 2100 reads as 210 in millimetres and about 8.27 in inches.
    return float(m_paperWidth / (m_units == cdlg::Inches ? 254.0 : 10.0));
}

float CDlg::PaperHeight()
{
    loadPrinterInfoIfNeeded();
    return float(m_paperHeight / (m_units == cdlg::Inches ? 254.0 : 10.0));
}

float CDlg::margin(Side side)
{
    loadPrinterInfoIfNeeded();
    return m_margins[size_t(side)].value;
}

void CDlg::setMargin(Side side, float value)
{
    loadPrinterInfoIfNeeded();
    Margin &m = m_margins[size_t(side)];
    // A margin below its minimum is raised to the minimum.
    m.value = std::max(value, m.minimum);
}

float CDlg::minMargin(Side side)
{
    loadPrinterInfoIfNeeded();
    return m_margins[size_t(side)].minimum;
}

void CDlg::setMinMargin(Side side, float value)
{
    loadPrinterInfoIfNeeded();
    Margin &m = m_margins[size_t(side)];
    m.minimum = value;
    // Raising the minimum also raises a margin now below it: minimum 15 with margin 10 makes the
    // margin 15.
    if (m.value < value)
        m.value = value;
}

// Each named margin accessor passes its side to margin, setMargin, minMargin or setMinMargin, and
// those first load the default printer when needed.
float CDlg::LeftMargin()
{
    return margin(Side::Left);
}
void CDlg::setLeftMargin(float value)
{
    setMargin(Side::Left, value);
}
float CDlg::RightMargin()
{
    return margin(Side::Right);
}
void CDlg::setRightMargin(float value)
{
    setMargin(Side::Right, value);
}
float CDlg::TopMargin()
{
    return margin(Side::Top);
}
void CDlg::setTopMargin(float value)
{
    setMargin(Side::Top, value);
}
float CDlg::BottomMargin()
{
    return margin(Side::Bottom);
}
void CDlg::setBottomMargin(float value)
{
    setMargin(Side::Bottom, value);
}
float CDlg::MinLeftMargin()
{
    return minMargin(Side::Left);
}
void CDlg::setMinLeftMargin(float value)
{
    setMinMargin(Side::Left, value);
}
float CDlg::MinRightMargin()
{
    return minMargin(Side::Right);
}
void CDlg::setMinRightMargin(float value)
{
    setMinMargin(Side::Right, value);
}
float CDlg::MinTopMargin()
{
    return minMargin(Side::Top);
}
void CDlg::setMinTopMargin(float value)
{
    setMinMargin(Side::Top, value);
}
float CDlg::MinBottomMargin()
{
    return minMargin(Side::Bottom);
}
void CDlg::setMinBottomMargin(float value)
{
    setMinMargin(Side::Bottom, value);
}

void CDlg::setUnits(qint32 units)
{
    // Any other value, or the unit already in use, changes nothing.
    if ((units != cdlg::Inches && units != cdlg::Millimetres) || units == m_units)
        return;
    for (Margin &m : m_margins) {
        // Values and minimums convert together, so each margin stays at or above its minimum.
        m.value = cdlg::convertMargin(m.value, m_units, units);
        m.minimum = cdlg::convertMargin(m.minimum, m_units, units);
    }
    m_units = units;
}

void CDlg::setUnitsForUser(qint32 units)
{
    // 0 leaves the choice to the locale when the page setup opens; other values are ignored.
    if (units == 0 || units == cdlg::Inches || units == cdlg::Millimetres)
        m_unitsForUser = units;
}

} // namespace qinv
