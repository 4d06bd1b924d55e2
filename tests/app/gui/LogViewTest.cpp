// The log view: lines kept compactly, selected with mouse and keys, copied, read as text.
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QtTest>

#include "app/LogView.h"
#include "platform/Cp1251.h"

using namespace vorlat;

// Each test makes its own view, without the main window around it, and feeds it lines in CP1251 as
// the program does.
class LogViewTest : public QObject {
    Q_OBJECT
private slots:
    void linesReadBackAsPlainTextAndNewLinesScrollToTheEnd();
    void mouseAndKeysSelectLinesAndCtrlCCopiesThem();
};

void LogViewTest::linesReadBackAsPlainTextAndNewLinesScrollToTheEnd() {
    LogView view;
    view.resize(300, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.AppendLine(Utf8ToCp1251("первая"));
    view.AppendLine("");
    for (int i = 0; i < 1000; ++i) view.AppendLine("line " + std::to_string(i));
    view.ShowNewLines();
    QCOMPARE(view.LineCount(), 1002u);
    const QStringList lines = view.property("plainText").toString().split('\n');
    QCOMPARE(lines.size(), 1002);
    QCOMPARE(lines[0], QString::fromUtf8("первая"));
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines.last(), QString("line 999"));
    QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    // The view is 120 pixels high and shows few of the 1002 lines, so the scroll range has to stay
    // above 900.
    QVERIFY(view.verticalScrollBar()->maximum() > 900);
    view.Clear();
    QCOMPARE(view.toPlainText(), QString());
    QCOMPARE(view.verticalScrollBar()->maximum(), 0);
}

void LogViewTest::mouseAndKeysSelectLinesAndCtrlCCopiesThem() {
    LogView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (int i = 0; i < 50; ++i) view.AppendLine("line " + std::to_string(i));
    view.ShowNewLines();
    // With the view at its top, a height of n rows and a half falls in the middle of line n, which
    // the mouse positions below rely on.
    view.verticalScrollBar()->setValue(0);
    const int row = view.fontMetrics().height();

    // A click picks a line; Shift+Down extends; Ctrl+C copies the selected lines.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, row * 2 + row / 2));
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("line 2\nline 3\nline 4"));

    // Shift+click extends from the first line picked; dragging selects too.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, row / 2));
    QCOMPARE(view.SelectedText(), QString("line 0\nline 1\nline 2"));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(10, row + row / 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(10, row * 3 + row / 2),
                     view.viewport()->mapToGlobal(QPointF(10, row * 3 + row / 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    QCOMPARE(view.SelectedText(), QString("line 1\nline 2\nline 3"));

    // Ctrl+A takes every line; End and Shift+Home too.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view.SelectedText().split('\n').size(), 50);
    // End moves to the last line, and Shift+Home then selects back to the first, which must also
    // scroll the view to its top.
    QTest::keyClick(&view, Qt::Key_End);
    QTest::keyClick(&view, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(view.SelectedText(), view.toPlainText());
    QCOMPARE(view.verticalScrollBar()->value(), 0);
}

QTEST_MAIN(LogViewTest)
#include "LogViewTest.moc"
