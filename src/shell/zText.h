#pragma once

#include "platform/ui/Form.h"

class QPlainTextEdit;

namespace qinv {

// The shared list of the workbook loads, one entry per line: the codes a
// count's load did not find, or the rows a template load refused. The loads
// clear it when they start and append to it, and show it when they have
// something to say; its title says what it lists. It closes by Esc, as the
// program's other lists do.
class zText final : public ui::Form {
    Q_OBJECT
public:
    enum class Listing { CodesNotFound, RefusedRows };

    zText();

    QPlainTextEdit *Text1() const { return m_text1; }
    // Titled for what it lists from now on; made, it is titled for the codes not found.
    void setListing(Listing listing);

protected:
    bool onKeyPreview(QKeyEvent *event) override;

private:
    QPlainTextEdit *m_text1;
};

} // namespace qinv
