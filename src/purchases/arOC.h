#pragma once

#include "platform/report/Report.h"

namespace qinv {

// A purchase order as sent to the supplier: the issuing company, the order's
// header, one line per item with its quantities and prices, the total, the
// notes, the documents the supplier must send (arOCD) and the signature boxes.
// The opener decides the face (captions, currency, price formats, banner) on
// a new instance and keeps the order's number in the Tag. When the opener
// adds "Autorizar" and "Denegar" to the preview, they authorize or deny the
// order.
class arOC final : public report::Report {
    Q_OBJECT
public:
    arOC();

protected:
    void onReportStart() override;
    void onToolbarClick(const QString &caption) override;
    void onReportEnd() override;

private:
    void decide(const QString &tagCode);
};

// The documents the supplier must send with the order.
class arOCD final : public report::Report {
    Q_OBJECT
public:
    arOCD();
};

} // namespace qinv
