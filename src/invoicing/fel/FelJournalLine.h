#pragma once

#include <QByteArray>
#include <QList>

#include "platform/net/Json.h"

// The entries of one line of the journal of granted certifications
// ("FELPendientes.jsonl"): what the journal reads of a line, and what it takes
// out of it.
namespace qinv::fel {

// One whole entry of a line, and where it lies in it.
struct LineEntry {
    qsizetype from = 0;
    qsizetype length = 0;
    net::json::Json entry;
};

// Every whole entry a line holds, in order.
//
// An entry is the JSON object that begins at a "{" of the line: the text from
// that "{" up to the "}" that closes it, where it is one whole JSON object as
// the program reads JSON (json::tryParse: RFC 8259, strings of well-formed
// UTF-8, no number beyond the range of a double, nesting at most
// json::MaxDepth deep). The first entry is the one that begins at the first
// "{" that begins one; each next entry is sought from the end of the one
// before. What lies between entries is read past: the NUL bytes a power cut
// may leave, a byte-order mark, a carriage return, the start of an entry cut
// short, and a "{" that begins no entry, after which the search goes on with
// the next "{", inside the text it opened or not.
//
// One pass over the line, however it is damaged.
QList<LineEntry> entriesOf(const QByteArray &line);

} // namespace qinv::fel
