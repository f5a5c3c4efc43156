#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "platform/report/PageModel.h"

// Plain text sent to a printer line by line, as a receipt printer takes it:
// each line in the font, size and weight current when it was added.
namespace qinv::report {

// The installed printer whose device name, without blanks at either end,
// equals `deviceName` without them (exact, case-sensitive): the first such
// one; "" when none does. Every choice of a printer by a configured or typed
// name goes through here.
QString findPrinter(const QString &deviceName);

struct TextLine {
    QString text;
    QString font;               // as the printer names it ("Arial Narrow", "FontA11[255]")
    std::optional<double> size; // points; none = the font's own size
    bool bold = false;
};

class TextDocument {
public:
    // The font, size and weight of the lines added from now on.
    void setFont(const QString &name) { m_font = name; }
    void setSize(double points) { m_size = points; }
    void setBold(bool on) { m_bold = on; }
    void addLine(const QString &text);

    const std::vector<TextLine> &lines() const { return m_lines; }

    // The lines laid out top to bottom on a strip of paper `widthTwips` wide,
    // as long as they need.
    Document layout(int widthTwips = 4535) const;
    // Sends the document to the printer `deviceName` names (findPrinter);
    // with none, to the current one. Raises ReportError when it cannot be printed.
    void print(const QString &deviceName, const QString &documentName) const;

private:
    std::vector<TextLine> m_lines;
    QString m_font = QStringLiteral("Arial");
    std::optional<double> m_size;
    bool m_bold = false;
};

} // namespace qinv::report
