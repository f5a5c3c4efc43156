/*
 * Runs program start-up. Main parses the command line into gStartup and shows the login window,
 * all inside RunStartup. RunStartup marks the shared StartupState as running. While it is running,
 * StartupGuarded, called by steps the windows set off, keeps the first error instead of showing
 * it. When the steps end, RunStartup passes the error that escaped, or else the kept one, to
 * handleStartupError, which shows a box and ends the program.
 */
#include "shell/General.h"

#include <exception>

#include <QLabel>

#include "platform/db/DbError.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/Funciones.h"
#include "shell/RegisterDLL.h"
#include "shell/Session.h"
#include "shell/fLogin.h"

namespace qinv {

namespace {

// Shared by RunStartup and StartupGuarded. running is true only while RunStartup's steps run, and
// kept holds the first error StartupGuarded caught in that time.
struct StartupState {
    bool running = false;
    std::exception_ptr kept;
};

StartupState &startup()
{
    // Function-local static: one state for the whole program, created on first use.
    static StartupState state;
    return state;
}

void reportStartupError(int number, const QString &description)
{
    // Either number means a class is not registered. The library is registered and the user is
    // asked to start again, instead of being shown the number.
    if (number == ErrCannotCreateObject || number == ErrClassNotRegistered) {
        RegisterHttpLibrary();
        ShowError(QStringLiteral("Se registro la libereria correctamente por favor ingrese denuevo"));
    } else {
        ShowError(QStringLiteral("error: ") + QString::number(number) + QStringLiteral("\r\ndetalle: ") + description);
    }
}

void handleStartupError(std::exception_ptr error)
{
    // Rethrowing picks the report by type. RuntimeError must come before std::exception, since it
    // derives from std::runtime_error; otherwise it would be reported with number 5 and lose its
    // own.
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeError &e) {
        reportStartupError(e.number(), e.description());
    } catch (const db::DbError &e) {
        // A connection that could not be opened was shown when it failed; the
        // program still ends, without a second box.
        if (!e.alreadyReported())
            reportStartupError(ErrProviderFailure, e.text());
    } catch (const std::exception &e) {
        reportStartupError(ErrInvalidCall, sys::errorText(e));
    } catch (...) {
        reportStartupError(ErrInvalidCall, QStringLiteral("Error desconocido"));
    }
    // Every path ends the program, including a DbError that shows no box.
    ui::EndProgram();
}

} // namespace

RuntimeError::RuntimeError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

CommandLine ParseCommandLine(const QString &text)
{
    CommandLine values;
    // For example, "-u ana -p x" gives the words -u, ana, -p, x. "/U ana -c" sets usuario to
    // "ana", then throws because -c is the last word.
    const QStringList words = text.isEmpty() ? QStringList() : text.split(QLatin1Char(' '));
    const auto valueAfter = [&words](qsizetype i) {
        if (i + 1 >= words.size())
            throw RuntimeError(ErrSubscriptOutOfRange, QStringLiteral("El subíndice está fuera del intervalo"));
        return words[i + 1];
    };
    qsizetype i = 0;
    while (i < words.size()) {
        const QString word = words[i].toLower();
        if (word == u"-u" || word == u"/u") {
            values.usuario = valueAfter(i);
            i += 2;
        } else if (word == u"-p" || word == u"/p") {
            values.clave = valueAfter(i);
            i += 2;
        } else if (word == u"-c" || word == u"/c") {
            values.conexion = valueAfter(i);
            i += 2;
        } else {
            // An unknown word is skipped alone. A switch skips two words, so its value is never
            // read as a switch.
            ++i;
        }
    }
    return values;
}

QString LoginCaption()
{
    return QString::fromUtf16(kProductName) + QString(85, QLatin1Char(' ')) + QStringLiteral("Version: ") +
           gStartup.gVersion + QStringLiteral(" del ") + gStartup.gVersionDate;
}

void Main(const QStringList &arguments)
{
    RunStartup([&arguments] {
        gStartup.gModulo = QString::fromUtf16(kModulo);
        gStartup.gAutoLogin = 0;

        const CommandLine command = ParseCommandLine(arguments.join(QLatin1Char(' ')));
        gStartup.gCmdUsuario = command.usuario;
        gStartup.gCmdClave = command.clave;
        gStartup.gCmdConexion = command.conexion;
        // The automatic login needs all three values to be non-empty; with any of them missing,
        // gAutoLogin stays 0.
        if (!command.clave.isEmpty() && !command.usuario.isEmpty() && !command.conexion.isEmpty())
            gStartup.gAutoLogin = 1;

        gStartup.gVersion = QString::fromUtf16(kVersion);
        gStartup.gVersionDate = QString::fromUtf16(kVersionDate);

        fLogin &login = ui::form<fLogin>();
        login.setCaption(LoginCaption());
        login.Modulo()->setText(QString::fromUtf16(kProductName));
        login.showForm();
    });
}

void RunStartup(const std::function<void()> &steps)
{
    StartupState &state = startup();
    // kept is cleared so that an error left from an earlier run is never reported for this one.
    state.running = true;
    state.kept = nullptr;
    std::exception_ptr error;
    try {
        steps();
    } catch (...) {
        error = std::current_exception();
    }
    // An error that escaped the steps wins over one kept by StartupGuarded.
    if (!error)
        error = state.kept;
    // The state is cleared before the error is handled, so steps run while the error box is open
    // go through Guarded.
    state.running = false;
    state.kept = nullptr;
    if (error)
        handleStartupError(error);
}

bool StartupGuarded(const std::function<void()> &step)
{
    StartupState &state = startup();
    if (!state.running)
        return Guarded(step);
    try {
        step();
        return true;
    } catch (...) {
        // Only the first error is kept; later ones are dropped. The step still returns false, so
        // its caller abandons it.
        if (!state.kept)
            state.kept = std::current_exception();
    }
    return false;
}

void PrintAutoImpresorDocument(qint32 &, qint32 &) {}

} // namespace qinv
