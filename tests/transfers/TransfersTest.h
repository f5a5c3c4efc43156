#pragma once

#include "platform/ui/Form.h"
#include "shell/tst_newboxes.h"
#include "transfers/TrasladosCaller.h"

namespace qinv::test {

// A window fixture for tables of cases that look, case by case, at the boxes
// shown and at what the server received since a mark.
class TransfersTest : public NewBoxesTest {
public:
    void markSent() { m_sent = server.statements().size(); }
    QStringList sentSinceMark() const { return server.textsSince(m_sent); }

private:
    size_t m_sent = 0;
};

// A transfer list that opens the header and the editor, as the second flow's
// list does: it is told when the editor closes.
class frmPrueba_Lista final : public ui::Form, public TrasladosCaller {
public:
    frmPrueba_Lista() { setObjectName(QStringLiteral("frmPrueba_Lista")); }
    void trasladoEditorClosed() override { ++editorClosed; }
    int editorClosed = 0;
};

} // namespace qinv::test
