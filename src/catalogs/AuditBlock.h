#pragma once

#include <QGroupBox>
#include <QString>

class QLabel;

namespace qinv {

namespace db {
class Recordset;
}

// "Informacion de Auditoria": who created a record and when ("Generado Por:",
// labels IdUsuarioCrea and FechaCrea) and who changed it last and when
// ("Ultima Modificación:", IdUsuarioModifica and FechaModifica). Empty until a
// record is shown.
class AuditBlock final : public QGroupBox {
    Q_OBJECT
public:
    // The answer columns that hold the four values.
    struct Columns {
        QString userCrea;
        QString fechaCrea;
        QString userModifica;
        QString fechaModifica;
    };
    // The names most records use.
    static Columns usualColumns();
    // Stamped: the dates as audit stamps and "N/A" for every Null. AsGiven:
    // every value as the server gives it, a Null empty.
    enum class Shown { Stamped, AsGiven };

    AuditBlock();

    void showRecord(const db::Recordset &answer, Shown shown, const Columns &columns = usualColumns());
    void showValues(const QString &userCrea, const QString &fechaCrea, const QString &userModifica,
                    const QString &fechaModifica);
    void clear();

    QLabel *userCrea() const { return m_userCrea; }
    QLabel *fechaCrea() const { return m_fechaCrea; }
    QLabel *userModifica() const { return m_userModifica; }
    QLabel *fechaModifica() const { return m_fechaModifica; }

private:
    QLabel *m_userCrea;
    QLabel *m_fechaCrea;
    QLabel *m_userModifica;
    QLabel *m_fechaModifica;
};

} // namespace qinv
