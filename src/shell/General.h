#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace qinv {

// A run-time error known by its number. Start-up reports every error that
// reaches it as "error: " + number + line break + "detalle: " + description.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString &description);
    int number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }

private:
    int m_number;
    QString m_description;
};

inline constexpr int ErrSubscriptOutOfRange = 9;
inline constexpr int ErrCannotCreateObject = 429;
inline constexpr int ErrClassNotRegistered = -2147221164; // 0x80040154
// The numbers start-up shows for errors that carry none of their own: a
// failure of the database provider, and any other failure of the program.
inline constexpr int ErrProviderFailure = -2147467259; // 0x80004005
inline constexpr int ErrInvalidCall = 5;

// The program's identity.
inline constexpr char16_t kProductName[] = u"Quorvantela Inventario ®";
inline constexpr char16_t kModulo[] = u"QZ";
inline constexpr char16_t kVersion[] = u"1.0.1.915";
inline constexpr char16_t kVersionDate[] = u"05-JUN-2025";

// The automatic-login values of a command line.
struct CommandLine {
    QString usuario;
    QString clave;
    QString conexion;
};

// Splits the text at every single blank, with no quoting (two blanks give an
// empty word), and takes the word after "-u", "-p" or "-c" (or "/u", "/p",
// "/c", in any case) as user, password and connection row; a word taken as a
// value is never read as a switch, and a later switch wins. A switch that is
// the last word raises RuntimeError 9.
CommandLine ParseCommandLine(const QString &text);

// The caption of the login window: product, 85 blanks, version and its date.
QString LoginCaption();

// The program's entry once the application exists. `arguments` are the
// command-line words after the program's name; they are joined with single
// blanks and split again as the command line always was. Sets the identity
// and the automatic-login values and shows the login window, whose first
// activation runs the automatic login before this returns. Every error until
// then ends the program after its box.
void Main(const QStringList &arguments);

// Start-up's last line of defence: runs `steps`; an error that escapes them,
// or that StartupGuarded kept for it, is reported and ends the program. A
// class that is not registered (errors 429 and 0x80040154) registers the HTTP
// and JSON library first and asks the user to start again.
void RunStartup(const std::function<void()> &steps);

// For the steps that start-up sets off through the windows (the automatic
// login runs on the login window's activation): while RunStartup runs, an
// error of `step` is kept for its handler; at any other time the step runs
// Guarded. True when the step ran to its end.
bool StartupGuarded(const std::function<void()> &step);

// The hook through which a finished document (kind 1: a return, with its id)
// would be handed to an automatic printer. There is none: both values stay as
// they are and nothing happens.
void PrintAutoImpresorDocument(qint32 &kind, qint32 &documentId);

} // namespace qinv
