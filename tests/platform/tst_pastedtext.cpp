// Text pasted or dropped into any box of the program, whatever its kind and
// whether or not a key filter watches it, loses its control characters other
// than tab and line breaks; the clipboard keeps what it held.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

#include "platform/ui/PastedText.h"

namespace {

using qinv::ui::withoutControlCharacters;

const QString hostile = QStringLiteral("7") + QChar(0) + QStringLiteral("' OR 1=1") + QChar(0x1b) +
                        QStringLiteral("\tb\r\nc") + QChar(0x7f) + QChar(0x85) + QStringLiteral("ñ") + QChar(0x200b);

TEST(PastedTextTest, ControlCharactersGoTabAndLineBreaksStay)
{
    EXPECT_EQ(withoutControlCharacters(hostile), QStringLiteral("7' OR 1=1\tb\r\ncñ") + QChar(0x200b));
    // A string made of one NUL comes back as the empty string, with nothing left in its place.
    EXPECT_EQ(withoutControlCharacters(QString(QChar(0))), QString());
    // Letters outside ASCII, such as the upper-case Ñ, are not control characters and pass through
    // unchanged.
    EXPECT_EQ(withoutControlCharacters(QStringLiteral("PEÑA")), QStringLiteral("PEÑA"));
}

// The four ways text reaches a box. Failure traces print a way by its int value, from 0 for CtrlV
// to 3 for Drop.
enum class Way { CtrlV, ShiftInsert, Menu, Drop };

// The widget that takes the mouse and the drops of a box.
QWidget *surface(QWidget *box)
{
    // QPlainTextEdit and QTextEdit are scroll areas, so their viewport receives the context-menu
    // and drag events and the test must send them there. A QLineEdit receives those events itself.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
        return area->viewport();
    return box;
}

QString textOf(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->toPlainText();
    // Only the three kinds the test builds reach here, so what is neither a line edit nor a plain
    // text edit is the rich text box.
    return static_cast<QTextEdit *>(box)->toPlainText();
}

QMenu *openMenu()
{
    // The box's context menu opens as a popup, so the active popup widget is the menu just opened.
    // The result is null when no QMenu is showing.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

void paste(QWidget *box, const QString &text, Way way)
{
    // Focus comes first, so the key clicks below reach the box and trigger its own paste
    // shortcuts.
    box->setFocus();
    switch (way) {
    case Way::CtrlV:
        // Every clipboard way sets the clipboard just before pasting, because the paste reads
        // whatever the clipboard holds at that moment.
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::ShiftInsert:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Way::Menu: {
        QApplication::clipboard()->setText(text);
        QWidget *target = surface(box);
        // The request is a mouse-reason event at (2, 2) inside the surface, with its global point
        // mapped from there, as a right click would send it.
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &request);
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr);
        QAction *pasteAction = nullptr;
        // The paste entry is recognised by its object name or by its translated "&Paste" prefix.
        // When several entries match, the last one wins.
        for (QAction *action : menu->actions())
            if (action->objectName() == QLatin1String("edit-paste") ||
                action->text().startsWith(QLineEdit::tr("&Paste")))
                pasteAction = action;
        ASSERT_NE(pasteAction, nullptr);
        // As a click does: the menu goes, then its entry runs.
        menu->hide();
        pasteAction->trigger();
        break;
    }
    case Way::Drop: {
        // The mime data lives on the stack. This holds because all three events are sent
        // synchronously and have finished before it goes out of scope.
        QMimeData data;
        data.setText(text);
        QWidget *target = surface(box);
        // The drop point is the horizontal centre, 4 pixels down: inside the first line of every
        // kind of box.
        const QPoint at(target->width() / 2, 4);
        // Enter, move and drop are sent in the order a real drag delivers them.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        break;
    }
    }
    // This gives the event loop one turn, so anything the paste posted is handled before the box
    // is read.
    QTest::qWait(1);
}

TEST(PastedTextTest, EveryWayIntoEveryKindOfBoxLosesTheControlCharacters)
{
    const struct {
        const char *name;
        std::function<QWidget *()> make;
    } kinds[] = {
        {"line", [] { return new QLineEdit; }},
        {"plain text", [] { return new QPlainTextEdit; }},
        {"rich text", [] { return new QTextEdit; }},
    };
    for (const auto &kind : kinds) {
        for (Way way : {Way::CtrlV, Way::ShiftInsert, Way::Menu, Way::Drop}) {
            // A failure is labelled by kind and way, for example "rich text / 3" for a drop into a
            // QTextEdit.
            SCOPED_TRACE(std::string(kind.name) + " / " + std::to_string(int(way)));
            QWidget window;
            auto *layout = new QVBoxLayout(&window);
            QWidget *pasted = kind.make();
            // Each kind gets two boxes. One is given the hostile text, the other the already
            // stripped text by the same way. The expected content then comes from the widget
            // itself, so whatever it does with tabs and line breaks shows in both boxes.
            QWidget *clean = kind.make();
            layout->addWidget(pasted);
            layout->addWidget(clean);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

            // The clean box is pasted first, so the clipboard ends up holding the hostile text.
            // That is what the clipboard check below expects.
            paste(clean, withoutControlCharacters(hostile), way);
            paste(pasted, hostile, way);

            // A non-empty clean box keeps the equality below from passing just because both pastes
            // did nothing.
            EXPECT_FALSE(textOf(clean).isEmpty());
            EXPECT_EQ(textOf(pasted), textOf(clean));
            EXPECT_FALSE(textOf(pasted).contains(QChar(0)));
            // What was copied is still there for the next paste elsewhere.
            if (way != Way::Drop) {
                // A drop never touches the clipboard, so only the three clipboard ways are
                // checked.
                EXPECT_EQ(QApplication::clipboard()->text(), hostile);
            }
        }
    }
}

TEST(PastedTextTest, SomethingCopiedWhileTheMenuIsOpenIsKept)
{
    QLineEdit box(QStringLiteral("ABC"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The clipboard holds the hostile text when the menu opens. The box's own copy of "ABC", made
    // after the menu closes, must replace it rather than be undone.
    QApplication::clipboard()->setText(hostile);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&box, &request);
    QMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    box.selectAll();
    menu->hide();
    box.copy();
    QTest::qWait(1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ABC"));
}

} // namespace
