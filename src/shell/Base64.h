#pragma once

#include <QByteArray>
#include <QString>

namespace qinv {

// The Base64 form (standard alphabet, '=' padding, no line breaks) of a text taken as one byte per
// character: the character's code up to 255, '?' above.
QString EncodeBase64(const QString &text);

// The Base64 form of the bytes.
QString EncodeBase64Bytes(const QByteArray &bytes);

} // namespace qinv
