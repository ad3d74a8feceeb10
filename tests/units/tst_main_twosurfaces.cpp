// The same scenes drawn twice: through the scene core's software surface (the reference every
// host is held to) and through the desktop host's own paint path (the Qt widgets of the client
// area, grabbed offscreen). Every pixel outside the native controls (scroll bar, button) and
// the labels' text must be equal.

#include "tst_main_support.h"

#include "SoftwareSurface.h"

#include <QPixmap>
#include <QWidget>

namespace {

// The rectangle of an element in its window's client coordinates.
QRect inWindow(const TControl *control)
{
    QRect r = toQRect(control->BoundsRect());
    for (const TWinControl *p = control->Parent(); p && p->Parent(); p = p->Parent())
        r.translate(p->Left(), p->Top());
    return r;
}

// What the comparison leaves out: the native controls, which only the host draws, and the
// labels, whose letters each host draws with its own fonts.
QRegion notCompared(const TForm &form)
{
    QRegion region;
    for (const auto &component : form.components()) {
        const auto *control = dynamic_cast<const TControl *>(component.get());
        if (control &&
            (dynamic_cast<const TButton *>(control) || dynamic_cast<const TScrollBar *>(control) ||
             dynamic_cast<const TLabel *>(control)))
            region += inWindow(control);
    }
    return region;
}

// The first pixel that differs outside `skip`, or an empty string; `compared` counts the
// pixels looked at.
QString compare(const TForm &form, int *compared)
{
    QWidget *client = clientWidgetOf(&form);
    const QImage qt = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    SoftwareSurface reference(qt.width(), qt.height(), {1, 2, 3});
    paintScene(form, reference);
    const QRegion skip = notCompared(form);
    *compared = 0;
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            if (skip.contains(QPoint(x, y)))
                continue;
            ++*compared;
            const Colour c = reference.pixel(x, y);
            const QRgb want = qRgb(c.r, c.g, c.b);
            if ((qt.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF))
                return QStringLiteral("pixel (%1, %2): host #%3, core #%4")
                    .arg(x)
                    .arg(y)
                    .arg(qt.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(want & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    }
    return {};
}

} // namespace

class TestMainTwoSurfaces : public QObject
{
    Q_OBJECT

private slots:
    void mainWindow_data();
    void mainWindow();
    void detailWindow_data();
    void detailWindow();
};

void TestMainTwoSurfaces::mainWindow_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("ticks"); // Timer3 ticks at that step, from the step on

    QTest::newRow("0 V") << 0 << 0;
    QTest::newRow("1 V") << 1 << 0;
    QTest::newRow("3 V, at the step") << 3 << 0;
    QTest::newRow("3 V, 1 tick") << 3 << 1;
    QTest::newRow("3 V, 7 ticks") << 3 << 7;
    QTest::newRow("3 V, 30 ticks") << 3 << 30;
    QTest::newRow("3 V, 83 ticks") << 3 << 83;
}

void TestMainTwoSurfaces::mainWindow()
{
    QFETCH(int, step);
    QFETCH(int, ticks);
    // From 0 V one volt at a time, as the scene is meant to be seen.
    Form1->ScrollBar1->scroll(TScrollCode::scTop);
    for (int v = 1; v <= step; ++v)
        Form1->ScrollBar1->scroll(TScrollCode::scLineDown);
    QCOMPARE(Form1->ScrollBar1->Position(), step);
    Form1->Timer3->SetEnabled(false); // the ticks come from here alone
    for (int t = 0; t < ticks; ++t)
        tick();

    int compared = 0;
    const QString difference = compare(*Form1, &compared);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Nearly the whole client area is compared: only the controls and labels are left out.
    QVERIFY2(compared > 824 * 505 * 98 / 100, qPrintable(QString::number(compared)));
}

void TestMainTwoSurfaces::detailWindow_data()
{
    QTest::addColumn<int>("ticks"); // Timer1 ticks after the show

    for (int t : {0, 1, 2, 3, 4, 12, 36, 40})
        QTest::newRow(qPrintable(QStringLiteral("%1 ticks").arg(t))) << t;
}

void TestMainTwoSurfaces::detailWindow()
{
    QFETCH(int, ticks);
    Form2->Form2Show(Form2);
    Form2->Timer1->SetEnabled(false);
    for (int t = 0; t < ticks; ++t)
        Form2->Timer1Timer(Form2->Timer1);

    int compared = 0;
    const QString difference = compare(*Form2, &compared);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(compared, 130 * 346); // nothing native in the Detail window
}

int main(int argc, char **argv)
{
    return runMainTest<TestMainTwoSurfaces>(argc, argv);
}

#include "tst_main_twosurfaces.moc"
