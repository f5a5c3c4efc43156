#pragma once

#include <QString>

#include "platform/db/Recordset.h"

// The XML text of one Guatemalan electronic document (FEL DTE, schema 0.2.0):
// an invoice "FAC", the credit note of a return "NCDA" or a special invoice
// "FESP". The certifier receives this text Base64-encoded, one byte per
// character, so every blank, line end (CR LF) and attribute order counts.
namespace qinv {

// Builds the document in the steps of a certification, which reads the header,
// then the phrases, then the lines, each from its own statement. The setting
// FelAdendas is read where the document depends on it: once with the header
// (the addenda) and once per line (the item's description).
//
// Every failure raises db::DbError with a text for the user: a column that the
// document reads and the answer lacks, a Null in a column that steers the build
// or is added up, a phrase without a type, a receptor id kind without a rule.
class FelXmlBuilder {
public:
    // The head, emitter, receptor, the kind's complement and the addenda, from
    // the first row of the header answer.
    FelXmlBuilder(const QString &kind, const db::Recordset &header);

    // True for "FAC" and "NCDA" whose Tipo is not "NABN": those carry phrases,
    // and addPhrases must be called before addLines.
    bool needsPhrases() const { return m_needsPhrases; }
    // The phrases block: one phrase per row of the answer, then the kind's own.
    void addPhrases(const db::Recordset &phrases);
    // One item per row, numbered from 1 in answer order; the two sums grow.
    void addLines(const db::Recordset &lines);
    // The whole document.
    QString finish();

    double taxTotal() const { return m_taxTotal; }
    double grandTotal() const { return m_grandTotal; }

private:
    QString m_kind;
    QString m_tipo;
    bool m_export = false;
    bool m_exempt = false;
    bool m_needsPhrases = false;
    bool m_phrasesDone = false;
    QString m_felE;
    QString m_vence;
    QString m_head; // from the declaration to the start of the items
    QString m_items;
    QString m_complement; // the kind's complement built from the header
    QString m_addenda;
    double m_taxTotal = 0;
    double m_grandTotal = 0;
    int m_lineCount = 0;
};

// The document from answers already read; the phrases are read only when the
// document carries them.
QString BuildFelXml(const QString &kind, const db::Recordset &header, const db::Recordset &phrases,
                    const db::Recordset &lines);

} // namespace qinv
