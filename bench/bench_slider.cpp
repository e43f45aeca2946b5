// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One slider step end to end, offscreen: a key press and release on the red slider, its
// handler, and the repaint of whatever the step changed, until the window has nothing
// left to paint. Measured in steps per second against a bare QSlider of the same size
// stepped the same way, and counted in paint events per widget.
//
//     huevane_bench_slider [steps-per-run [pairs]]      (defaults: 1000 steps, 10 pairs)

#include "Application.h"
#include "FormRGB.h"
#include "FormRGBLayout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPaintEvent>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Counts every paint event each widget receives, whichever window it is in.
class PaintCounter : public QObject
{
public:
    using QObject::QObject;

    QHash<QWidget *, long> Counts;
    bool Counting = false;
    // When set, the area each paint event covers, in the order they come.
    QList<std::pair<QWidget *, QRegion>> *Areas = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (Counting)
            ++Counts[widget];
        if (Areas)
            Areas->append({widget, static_cast<QPaintEvent *>(event)->region()});
        return false;
    }
};

// The widget's name, or for the unnamed parts of a control its class under the nearest
// named ancestor.
QString WidgetName(const QWidget *widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (!up->objectName().isEmpty())
            return up->objectName() + u'/' + name;
    }
    return name;
}

// Steps a slider back and forth over its whole range, one key press and release at a
// time, letting the window repaint after each.
class Stepper
{
public:
    explicit Stepper(QSlider *slider) : mSlider(slider) {}

    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            if (mSlider->value() == mSlider->maximum())
                mKey = Qt::Key_Left;
            else if (mSlider->value() == mSlider->minimum())
                mKey = Qt::Key_Right;
            QTest::keyClick(mSlider, mKey);
            // The update requests the step posted: paint and flush what changed.
            QCoreApplication::processEvents();
        }
    }

private:
    QSlider *mSlider;
    Qt::Key mKey = Qt::Key_Left;
};

qint64 TimeRun(Stepper &stepper, int steps)
{
    QElapsedTimer timer;
    timer.start();
    stepper.Run(steps);
    return timer.nsecsElapsed();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Argument(int argc, char **argv, int index, int fallback)
{
    if (argc <= index)
        return fallback;
    const int value = std::atoi(argv[index]);
    return value > 0 ? value : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int steps = Argument(argc, argv, 1, 1000);
    const int pairs = Argument(argc, argv, 2, 10);

    TApplication application(argv[0]);
    application.CreateForm(FormRGB);
    TFormRGB *form = FormRGB;
    form->ShowFirstTime();

    // The baseline: a bare slider of the same size, range and ticks in a bare window of
    // the same size.
    QWidget bare;
    bare.setFixedSize(form->size());
    auto *slider = new QSlider(Qt::Horizontal, &bare);
    slider->setGeometry(form->TrackBarRed->geometry());
    slider->setRange(0, TrackBarMax);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(TrackBarFrequency);
    slider->setValue(TrackBarMax);
    bare.show();

    if (!QTest::qWaitForWindowExposed(form) || !QTest::qWaitForWindowExposed(&bare)) {
        std::fprintf(stderr, "huevane_bench_slider: the windows never showed\n");
        return 1;
    }

    auto *counter = new PaintCounter(qApp);
    qApp->installEventFilter(counter);

    Stepper formSteps(form->TrackBarRed);
    Stepper bareSteps(slider);
    // Warm-up: fonts, glyph caches and the style's pixmap cache fill on the first steps.
    formSteps.Run(2 * (TrackBarMax + 1));
    bareSteps.Run(2 * (TrackBarMax + 1));
    QCoreApplication::processEvents();

    std::vector<double> formRates;
    std::vector<double> bareRates;
    std::vector<double> ratios;
    counter->Counting = true;
    for (int pair = 0; pair < pairs; ++pair) {
        // Alternate which goes first, so neither always runs on a warmer cache.
        qint64 formNs = 0;
        qint64 bareNs = 0;
        if (pair % 2 == 0) {
            formNs = TimeRun(formSteps, steps);
            bareNs = TimeRun(bareSteps, steps);
        } else {
            bareNs = TimeRun(bareSteps, steps);
            formNs = TimeRun(formSteps, steps);
        }
        formRates.push_back(1e9 * steps / static_cast<double>(formNs));
        bareRates.push_back(1e9 * steps / static_cast<double>(bareNs));
        ratios.push_back(static_cast<double>(formNs) / static_cast<double>(bareNs));
    }
    counter->Counting = false;
    const long total = static_cast<long>(steps) * pairs;

    std::printf("%-34s %12s %12s %8s %6s\n", "slider step, offscreen", "steps/s", "baseline/s",
                "ratio", "pairs");
    std::printf("%-34s %12.0f %12.0f %7.2fx %6d\n", "TrackBarRed, key press+release",
                Median(formRates), Median(bareRates), Median(ratios), pairs);
    std::printf("(ratio: time per step against the bare slider's; median of the pairs; "
                "%d steps per run, %ld each in all)\n\n",
                steps, total);

    // Paint events per step, by window and widget.
    for (const auto &[window, label] :
         {std::pair<QWidget *, const char *>{form, "main window"}, {&bare, "bare slider"}}) {
        std::map<QString, long> byName;
        long events = 0;
        for (auto it = counter->Counts.cbegin(); it != counter->Counts.cend(); ++it) {
            if (it.key()->window() != window)
                continue;
            byName[WidgetName(it.key())] += it.value();
            events += it.value();
        }
        std::printf("%s: %zu widgets painted, %.2f paint events per step\n", label, byName.size(),
                    static_cast<double>(events) / static_cast<double>(total));
        for (const auto &[name, count] : byName)
            std::printf("    %-30s %8ld  %.3f per step\n", qPrintable(name), count,
                        static_cast<double>(count) / static_cast<double>(total));
    }

    // The same step with the window's updates switched off: the key events and the handler
    // alone, without any painting.
    form->setUpdatesEnabled(false);
    std::vector<double> quietRates;
    for (int pair = 0; pair < pairs; ++pair)
        quietRates.push_back(1e9 * steps / static_cast<double>(TimeRun(formSteps, steps)));
    form->setUpdatesEnabled(true);
    QCoreApplication::processEvents();
    std::printf("\nmain window with its updates off (no painting): %.0f steps/s\n",
                Median(quietRates));

    // One step in detail: what each paint event covered, in widget coordinates.
    QList<std::pair<QWidget *, QRegion>> areas;
    counter->Areas = &areas;
    formSteps.Run(1);
    counter->Areas = nullptr;
    std::printf("\none step in detail (red slider at %d), the rectangles each paint event "
                "covered:\n",
                form->TrackBarRed->Position());
    for (const auto &[widget, area] : areas) {
        QString rects;
        for (const QRect &r : area)
            rects +=
                QStringLiteral(" %1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
        std::printf("    %-30s (%dx%d):%s\n", qPrintable(WidgetName(widget)), widget->width(),
                    widget->height(), qPrintable(rects));
    }
    FormRGB = nullptr;
    return 0;
}
