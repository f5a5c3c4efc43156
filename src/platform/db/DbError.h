#pragma once

#include <QString>

#include <stdexcept>

namespace qinv::db {

// The error of a connection, a statement or a read from an answer. It carries
// the provider's own text, which is what the user is shown.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &text, bool alreadyReported = false)
        : std::runtime_error(text.toStdString()), m_text(text), m_alreadyReported(alreadyReported) {}

    const QString &text() const noexcept { return m_text; }
    // True when the user has already seen this failure (a connection that could
    // not be opened was reported when it was opened); the event guard then
    // abandons the step without a second box.
    bool alreadyReported() const noexcept { return m_alreadyReported; }

private:
    QString m_text;
    bool m_alreadyReported;
};

} // namespace qinv::db
