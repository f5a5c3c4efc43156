#pragma once

#include <array>
#include <memory>
#include <stdexcept>

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

class QPrinter;

namespace qinv {

// An error raised by a CDlg to its caller, by number and description, as
// callers of the dialog object always tested for it.
class CDlgError : public std::runtime_error {
public:
    CDlgError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
    {
    }

    int number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }

private:
    int m_number;
    QString m_description;
};

// The pure rules behind CDlg, by themselves so that they can be checked.
namespace cdlg {

constexpr int CancelErrorNumber = 32755;
constexpr int SubscriptErrorNumber = 9;

// The dialog flags whose values mean something to CDlg itself.
constexpr qint32 PrintSelection = 1;
constexpr qint32 PrintPageNums = 2;
constexpr qint32 PrintReturnDc = 256;
constexpr qint32 PrintReturnDefault = 1024;
constexpr qint32 FileNoChangeDir = 8;
constexpr qint32 FileAllowMultiSelect = 512;

// Margin units: the object's `Units` and the units a page set-up dialog shows.
constexpr qint32 Inches = 5;
constexpr qint32 Millimetres = 6;

constexpr int CustomColorCount = 16;
constexpr qint32 DefaultMaxFileSize = 255;
constexpr int MultiSelectBufferSize = 100000;

// The flags of one dialog: the object's flags with the extra ones of the call
// added, -1 meaning "no extra flags".
constexpr qint32 dialogFlags(qint32 flags, qint32 extra)
{
    return extra == -1 ? flags : flags | extra;
}

// "Texto|*.txt|Todos|*.*" as the zero-separated list the dialog has always been given.
QString filterList(const QString &filter);
// The same list as a file dialog of this platform takes it: "Texto (*.txt);;Todos (*.*)".
QString qtFilter(const QString &filter);
// Doubled slashes and backslashes collapsed; the characters no file name may hold
// removed from the first backslash on (or from the last character when there is none).
QString cleanFileName(const QString &name);
// The name as the dialog's buffer holds it: cut to the buffer size less its end mark.
QString proposedFileName(const QString &cleanName, qint32 maxFileSize, qint32 flags);

// The grey a custom colour starts as: 255 - 16 x index in each of red, green and blue.
qint32 defaultCustomColor(int index);
// Colours are kept as 0x00BBGGRR; anything with a high byte set (a system colour)
// translates to an invalid QColor.
QColor toQColor(qint32 color);
qint32 fromQColor(const QColor &color);

// Whole numbers from fractions round half to even, as every numeric conversion
// of the dialog object always did.
qint32 roundWhole(double value);

// The units a page set-up dialog shows its margins in, by `UnitsForUser` and the
// measurement system of the user's locale.
qint32 dialogUnits(qint32 unitsForUser, bool usMeasurement);
// A margin in millimetres as the dialog takes it (hundredths of a millimetre or
// thousandths of an inch), and back to millimetres with two decimals.
qint32 marginToDialog(float millimetres, qint32 units);
float marginFromDialog(qint32 value, qint32 units);
// A margin in one unit converted to the other.
float convertMargin(float value, qint32 from, qint32 to);

} // namespace cdlg

// The platform's open, save, colour, font, print and page set-up dialogs through
// one object with properties: a caller sets properties, calls a Show method and
// reads the results back; the printer settings chosen stay with the object
// between calls. Every dialog goes through ui::dialogs().
//
// The printer properties (the device name, paper, orientation, margins ...) load
// the default printer silently on first use while AmbientUserMode is on.
// Cancelling a dialog sets Canceled and, with CancelError on, raises
// CDlgError 32755 "Cancel Pressed".
class CDlg final {
public:
    CDlg();
    ~CDlg();
    CDlg(const CDlg &) = delete;
    CDlg &operator=(const CDlg &) = delete;

    // The dialogs, each with extra flags added to Flags (-1 = none).
    void ShowOpen(qint32 extraFlags = -1);
    void ShowSave(qint32 extraFlags = -1);
    void ShowColor(qint32 extraFlags = -1);
    void ShowFont(qint32 extraFlags = -1);
    void ShowPrinter(qint32 extraFlags = -1);
    void ShowPageSetup(qint32 extraFlags = -1);
    // There is no help engine on this platform.
    void ShowHelp() {}
    // 1 open, 2 save, 5 printer, 6 help; any other value does nothing.
    void setAction(qint16 action);

    // General.
    qint32 Flags() const { return m_flags; }
    void setFlags(qint32 flags) { m_flags = flags; }
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool on) { m_cancelError = on; }
    bool Canceled() const { return m_canceled; }
    CDlg &Object() { return *this; }
    void setAmbientUserMode(bool on) { m_ambientUserMode = on; }

    // Files.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    QString FileTitle() const { return m_fileTitle; }
    void setFileTitle(const QString &title) { m_fileTitle = title; }
    QString FolderName() const { return m_fileName; }
    void setFolderName(const QString &name) { m_fileName = name; }
    QString FolderTitle() const { return m_fileTitle; }
    void setFolderTitle(const QString &title) { m_fileTitle = title; }
    QString Filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    qint16 FilterIndex() const { return m_filterIndex; }
    void setFilterIndex(qint16 index) { m_filterIndex = index; }
    QString DefaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString &ext) { m_defaultExt = ext; }
    QString DialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString &title) { m_dialogTitle = title; }
    QString InitDir() const { return m_initDir; }
    void setInitDir(const QString &dir);
    qint32 MaxFileSize() const { return m_maxFileSize; }
    void setMaxFileSize(qint32 size) { m_maxFileSize = size; }
    QString RootFolder() const { return m_rootFolder; }
    void setRootFolder(const QString &folder);
    QString DialogHeader() const { return m_dialogHeader; }
    void setDialogHeader(const QString &header) { m_dialogHeader = header; }

    // Colours.
    qint32 Color() const { return m_color; }
    void setColor(qint32 color) { m_color = color; }
    // Throws CDlgError 9 outside 0 to 15; writing there is ignored.
    qint32 CustomColors(int index) const;
    void setCustomColors(int index, qint32 color);
    bool AutoSaveCustomColors() const { return m_autoSaveCustomColors; }
    void setAutoSaveCustomColors(bool on) { m_autoSaveCustomColors = on; }

    // Fonts.
    QFont Font() const { return m_font; }
    // Null leaves the font as it is.
    void setFont(const QFont *font);
    QString FontName() const { return m_font.family(); }
    void setFontName(const QString &name) { m_font.setFamily(name); }
    qint32 FontSize() const;
    void setFontSize(qint32 size);
    bool FontBold() const { return m_font.bold(); }
    void setFontBold(bool on) { m_font.setBold(on); }
    bool FontItalic() const { return m_font.italic(); }
    void setFontItalic(bool on) { m_font.setItalic(on); }
    bool FontStrikeThru() const { return m_font.strikeOut(); }
    void setFontStrikeThru(bool on) { m_font.setStrikeOut(on); }
    bool FontUnderLine() const { return m_font.underline(); }
    void setFontUnderLine(bool on) { m_font.setUnderline(on); }
    // Smallest and largest font size, or lowest and highest page.
    qint32 Min() const { return m_min; }
    void setMin(qint32 value);
    qint32 Max() const { return m_max; }
    void setMax(qint32 value);

    // Printing. The printer properties load the printer information first.
    qint32 Copies() const { return m_copies; }
    void setCopies(qint32 copies) { m_copies = copies; }
    bool Collate() const { return m_collate; }
    void setCollate(bool on) { m_collate = on; }
    qint32 FromPage() const { return m_fromPage; }
    void setFromPage(qint32 page) { m_fromPage = page; }
    qint32 ToPage() const { return m_toPage; }
    void setToPage(qint32 page) { m_toPage = page; }
    qint32 hdc();
    void sethdc(qint32 handle) { m_hdc = handle; }
    qint32 Orientation();
    void setOrientation(qint32 value);
    qint32 PaperSize();
    void setPaperSize(qint32 value);
    qint32 PrintQuality();
    void setPrintQuality(qint32 value);
    qint32 ColorMode();
    void setColorMode(qint32 value);
    qint32 Duplex();
    void setDuplex(qint32 value);
    qint32 PaperBin();
    void setPaperBin(qint32 value);
    QString DriverName();
    QString DeviceName();
    QString Port();
    // The held printer settings, null while none are held.
    QPrinter *DevModePtr() const { return m_printer.get(); }
    QVariant PrinterDefault() const { return {}; }
    void setPrinterDefault(const QVariant &) {}

    // Page set-up. Margins are held in Units (5 inches, 6 millimetres).
    float PaperWidth();
    float PaperHeight();
    float LeftMargin();
    void setLeftMargin(float value);
    float RightMargin();
    void setRightMargin(float value);
    float TopMargin();
    void setTopMargin(float value);
    float BottomMargin();
    void setBottomMargin(float value);
    float MinLeftMargin();
    void setMinLeftMargin(float value);
    float MinRightMargin();
    void setMinRightMargin(float value);
    float MinTopMargin();
    void setMinTopMargin(float value);
    float MinBottomMargin();
    void setMinBottomMargin(float value);
    qint32 Units() const { return m_units; }
    void setUnits(qint32 units);
    qint32 UnitsForUser() const { return m_unitsForUser; }
    void setUnitsForUser(qint32 units);

    // Help: stored only.
    QString HelpFile() const { return m_helpFile; }
    void setHelpFile(const QString &file) { m_helpFile = file; }
    QString HelpKey() const { return m_helpKey; }
    void setHelpKey(const QString &key) { m_helpKey = key; }
    qint32 HelpCommand() const { return m_helpCommand; }
    void setHelpCommand(qint32 command) { m_helpCommand = command; }
    qint32 HelpContext() const { return m_helpContext; }
    void setHelpContext(qint32 context) { m_helpContext = context; }

private:
    enum class Side { Left, Right, Top, Bottom };
    struct Margin {
        float value = 0;
        float minimum = 0;
    };

    void showFile(bool save, qint32 extraFlags);
    void cancelled();
    void loadPrinterInfoIfNeeded();
    void setPrinterValue(qint32 &field, qint32 value);
    std::unique_ptr<QPrinter> startingPrinter(qint32 flags, QString &deviceName);
    void writePrinter(QPrinter &printer) const;
    void readPrinter(const QPrinter &printer, bool withCopies);
    void acceptPrinter(std::unique_ptr<QPrinter> printer, const QString &deviceName);
    float margin(Side side);
    void setMargin(Side side, float value);
    float minMargin(Side side);
    void setMinMargin(Side side, float value);

    // General.
    qint32 m_flags = 0;
    bool m_cancelError = false;
    bool m_canceled = false;
    bool m_ambientUserMode = true;

    // Files.
    QString m_fileName;
    QString m_fileTitle;
    QString m_filter;
    QString m_defaultExt;
    QString m_dialogTitle;
    QString m_initDir;
    QString m_rootFolder;
    QString m_dialogHeader;
    qint16 m_filterIndex = 0;
    qint32 m_maxFileSize = cdlg::DefaultMaxFileSize;

    // Colours and fonts.
    qint32 m_color = 0;
    std::array<qint32, cdlg::CustomColorCount> m_customColors{};
    bool m_autoSaveCustomColors = true;
    QFont m_font;
    qint32 m_min = 0;
    qint32 m_max = 0;

    // Printing.
    qint32 m_copies = 1;
    bool m_collate = false;
    qint32 m_fromPage = 0;
    qint32 m_toPage = 0;
    qint32 m_hdc = 0;
    qint32 m_orientation = 0;
    qint32 m_paperSize = 0;
    qint32 m_printQuality = 0;
    qint32 m_colorMode = 0;
    qint32 m_duplex = 0;
    qint32 m_paperBin = 0;
    QString m_driverName;
    QString m_deviceName;
    QString m_port;
    bool m_printerInfo = false;
    // The settings carried from one dialog to the next, with the printer they
    // belong to; the printer system may not know that name (no printers).
    std::unique_ptr<QPrinter> m_printer;
    QString m_heldDeviceName;
    qint32 m_paperWidth = 0; // tenths of a millimetre
    qint32 m_paperHeight = 0;

    // Page set-up.
    std::array<Margin, 4> m_margins{{{20, 0}, {15, 0}, {20, 0}, {20, 0}}};
    qint32 m_units = cdlg::Millimetres;
    qint32 m_unitsForUser = 0;

    // Help.
    QString m_helpFile;
    QString m_helpKey;
    qint32 m_helpCommand = 0;
    qint32 m_helpContext = 0;
};

} // namespace qinv
