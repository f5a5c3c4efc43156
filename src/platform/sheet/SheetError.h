#pragma once

#include <QString>

#include <stdexcept>

namespace qinv::sheet {

// A workbook that cannot be opened, read or saved, or a cell that cannot be read as asked. Its text
// is written for the user, who is shown it as the error's description.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

    const QString &text() const noexcept { return m_text; }

private:
    QString m_text;
};

} // namespace qinv::sheet
