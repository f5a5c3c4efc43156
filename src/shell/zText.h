#pragma once

#include "platform/ui/Form.h"

class QPlainTextEdit;

namespace qinv {

// The shared list of codes a workbook load did not find, one per line: the
// loads clear it when they start and append to it, and show it when they have
// something to say.
class zText final : public ui::Form {
    Q_OBJECT
public:
    zText();

    QPlainTextEdit *Text1() const { return m_text1; }

private:
    QPlainTextEdit *m_text1;
};

} // namespace qinv
