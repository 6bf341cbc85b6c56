#include "det_plot.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "label_placement.h"

namespace smcli {

namespace {

constexpr int kWidth = 900, kHeight = 720;
constexpr int kLeft = 90, kRight = 30, kTop = 60, kBottom = 80;

// Text drawing needs a GUI application; a command-line run has none, so make one on
// the offscreen platform for the length of the drawing.
std::unique_ptr<QGuiApplication> ensureGuiApplication() {
    if (QCoreApplication::instance()) return nullptr;
    // A command-line run has no session runtime directory; Qt's note about it is noise.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg && message.contains("XDG_RUNTIME_DIR")) return;
            if (previous)
                previous(type, context, message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "stylomatch";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

double niceAxisMax(double value) {
    for (double step : {5.0, 10.0, 15.0, 20.0, 30.0, 40.0, 50.0, 60.0, 80.0, 100.0})
        if (value <= step) return step;
    return 100.0;
}

struct Axes {
    double maxFar, maxFrr;
    QRectF area;
    QPointF at(double far, double frr) const {
        return {area.left() + area.width() * far / maxFar,
                area.bottom() - area.height() * frr / maxFrr};
    }
};

QRectF markerRect(QPointF pt) {
    return QRectF(pt.x() - 6, pt.y() - 6, 12, 12);
}

void drawCurve(QPainter& p, const Axes& axes, const std::vector<SecResult>& sweep, bool skilled,
               QColor colour) {
    QPainterPath path;
    for (size_t i = 0; i < sweep.size(); ++i) {
        const SecResult& s = sweep[i];
        QPointF pt = axes.at(skilled ? s.skilledFar() : s.randomFar(), s.frr());
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.setPen(QPen(colour, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    for (const SecResult& s : sweep) {
        QPointF pt = axes.at(skilled ? s.skilledFar() : s.randomFar(), s.frr());
        p.setPen(QPen(colour.darker(130), 1.5));
        p.setBrush(Qt::white);
        if (skilled)
            p.drawEllipse(pt, 5, 5);
        else
            p.drawRect(QRectF(pt.x() - 4.5, pt.y() - 4.5, 9, 9));
    }
}

void labelCurve(QPainter& p, LabelPlacer& placer, const Axes& axes,
                const std::vector<SecResult>& sweep, bool skilled, QColor colour) {
    QFont small = p.font();
    small.setPointSizeF(9);
    p.save();
    p.setFont(small);
    p.setPen(colour.darker(150));
    const QFontMetricsF metrics(small);
    for (const SecResult& s : sweep) {
        const QString text = QString::number(s.sec);
        const QPointF pt = axes.at(skilled ? s.skilledFar() : s.randomFar(), s.frr());
        const QSizeF size(metrics.horizontalAdvance(text) + 2, metrics.height());
        if (auto r = placer.place(pt, size, !skilled))
            p.drawText(*r, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    p.restore();
}

// A threshold sweep as a dashed line, clipped to the plot, with a diamond at theta.
void drawThresholdCurve(QPainter& p, const Axes& axes, const std::vector<SweepPoint>& curve,
                        double theta, QColor colour) {
    if (curve.empty()) return;
    p.save();
    p.setClipRect(axes.area);
    QPainterPath path;
    path.moveTo(axes.at(curve.front().far, curve.front().frr));
    for (const SweepPoint& pt : curve)
        path.lineTo(axes.at(pt.far, pt.frr));
    p.setPen(QPen(colour, 2.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    std::optional<SweepPoint> at;
    for (const SweepPoint& pt : curve)
        if (pt.setting <= theta) at = pt;
    if (at) {
        const QPointF c = axes.at(at->far, at->frr);
        QPolygonF diamond(
            {c + QPointF(0, -7), c + QPointF(7, 0), c + QPointF(0, 7), c + QPointF(-7, 0)});
        p.setPen(QPen(colour.darker(130), 1.5));
        p.setBrush(Qt::white);
        p.drawPolygon(diamond);
    }
    p.restore();
}

void drawEer(QPainter& p, const Axes& axes, const std::optional<EqualErrorRate>& e, QColor c) {
    if (!e) return;
    QPointF pt = axes.at(e->rate, e->rate);
    p.setPen(QPen(c, 2));
    p.drawLine(pt + QPointF(-7, -7), pt + QPointF(7, 7));
    p.drawLine(pt + QPointF(-7, 7), pt + QPointF(7, -7));
}

QString eerLabel(const char* name, const std::optional<EqualErrorRate>& e) {
    if (!e) return QString("%1 (EER not reached)").arg(name);
    return QString("%1 (EER %2 % at SEC %3)")
        .arg(name)
        .arg(e->rate, 0, 'f', 1)
        .arg(e->setting, 0, 'f', 1);
}

QString trajectoryLabel(const char* name, const std::optional<EqualErrorRate>& e) {
    if (!e) return QString("%1 (EER not reached)").arg(name);
    return QString::fromUtf8("%1 (EER %2 % at θ %3)")
        .arg(name)
        .arg(e->rate, 0, 'f', 1)
        .arg(e->setting, 0, 'f', 2);
}

}  // namespace

bool WriteDetPlot(const EvalReport& report, const std::string& path, std::string& error) {
    auto app = ensureGuiApplication();
    // Each axis fitted to its own rates with some headroom, so that curves hugging the
    // FRR axis stay apart.
    double highestFar = 1.0, highestFrr = 1.0;
    for (const SecResult& s : report.sweep) {
        highestFar = std::max({highestFar, s.skilledFar(), s.randomFar()});
        highestFrr = std::max(highestFrr, s.frr());
    }
    if (report.trajectory) {
        // The trajectory curves run from one corner to the other; the plot shows them
        // around their equal error rates and the chosen threshold.
        const TrajectoryResult& t = *report.trajectory;
        for (const auto& e : {t.skilledEer, t.randomEer})
            if (e) highestFar = std::max(highestFar, 3.0 * e->rate);
        highestFar = std::max(highestFar, 1.5 * t.skilledFar());
        highestFrr = std::max({highestFrr, highestFar, 1.5 * t.frr()});
    }
    Axes axes{niceAxisMax(highestFar * 1.05), niceAxisMax(highestFrr * 1.05),
              QRectF(kLeft, kTop, kWidth - kLeft - kRight, kHeight - kTop - kBottom)};

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("Liberation Sans");
    font.setPointSizeF(11);
    p.setFont(font);

    // Grid and tick labels, ten divisions on each axis.
    for (int i = 0; i <= 10; ++i) {
        const double far = i * axes.maxFar / 10.0, frr = i * axes.maxFrr / 10.0;
        QPointF bottom = axes.at(far, 0), left = axes.at(0, frr);
        p.setPen(QPen(QColor(225, 225, 225), 1));
        p.drawLine(bottom, axes.at(far, axes.maxFrr));
        p.drawLine(left, axes.at(axes.maxFar, frr));
        p.setPen(Qt::black);
        p.drawText(QRectF(bottom.x() - 30, bottom.y() + 6, 60, 20), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(far, 'g', 3));
        p.drawText(QRectF(left.x() - 66, left.y() - 10, 58, 20), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(frr, 'g', 3));
    }
    p.setPen(QPen(Qt::black, 1.5));
    p.drawRect(axes.area);
    p.setPen(QPen(QColor(120, 120, 120), 1.2, Qt::DashLine));
    // Where FRR equals FAR: the equal error rates lie on it.
    const double diagonal = std::min(axes.maxFar, axes.maxFrr);
    const QPointF diagonalEnd = axes.at(diagonal, diagonal);
    p.drawLine(axes.at(0, 0), diagonalEnd);
    p.setPen(QColor(100, 100, 100));
    p.drawText(diagonalEnd + QPointF(-84, -12), "FRR = FAR");

    // Axis titles and heading.
    p.setPen(Qt::black);
    p.drawText(QRectF(kLeft, kHeight - 40, axes.area.width(), 24), Qt::AlignCenter,
               "False acceptance rate FAR (%)");
    p.save();
    p.translate(22, kTop + axes.area.height() / 2);
    p.rotate(-90);
    p.drawText(QRectF(-axes.area.height() / 2, -12, axes.area.height(), 24), Qt::AlignCenter,
               "False rejection rate FRR (%)");
    p.restore();
    QFont heading = font;
    heading.setPointSizeF(13);
    heading.setBold(true);
    p.setFont(heading);
    p.drawText(QRectF(0, 12, kWidth, 30), Qt::AlignCenter,
               QString("DET: stylomatch eval, %1 writers, enrolled from S1..S%2%3")
                   .arg(report.writers)
                   .arg(report.options.enrollCount)
                   .arg(report.options.adapt ? ", adapting" : ""));
    p.setFont(font);

    const QColor skilled(200, 40, 40), random(30, 80, 200);
    const QColor trajSkilled(225, 130, 0), trajRandom(20, 150, 70);
    // Legend in the upper right corner, where a DET curve rarely goes.
    const int legendRows = (report.designed ? 2 : 0) + (report.trajectory ? 2 : 0);
    QRectF box(axes.area.right() - 430, axes.area.top() + 10, 420,
               24 * legendRows + 20 + (report.designed ? 24 : 0) + (report.trajectory ? 24 : 0));
    LabelPlacer placer(axes.area);
    placer.block(box);
    if (report.trajectory) {
        drawThresholdCurve(p, axes, report.trajectory->skilledCurve, report.trajectory->theta,
                           trajSkilled);
        drawThresholdCurve(p, axes, report.trajectory->randomCurve, report.trajectory->theta,
                           trajRandom);
        drawEer(p, axes, report.trajectory->skilledEer, trajSkilled);
        drawEer(p, axes, report.trajectory->randomEer, trajRandom);
    }
    drawCurve(p, axes, report.sweep, true, skilled);
    drawCurve(p, axes, report.sweep, false, random);
    for (const SecResult& s : report.sweep) {
        placer.block(markerRect(axes.at(s.skilledFar(), s.frr())));
        placer.block(markerRect(axes.at(s.randomFar(), s.frr())));
    }
    labelCurve(p, placer, axes, report.sweep, true, skilled);
    labelCurve(p, placer, axes, report.sweep, false, random);
    p.setFont(font);
    drawEer(p, axes, report.skilledEer, skilled);
    drawEer(p, axes, report.randomEer, random);

    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRect(box);
    auto legendRow = [&](int row, QColor c, bool circle, const QString& text,
                         Qt::PenStyle style = Qt::SolidLine) {
        QPointF mark(box.left() + 20, box.top() + 18 + row * 24);
        p.setPen(QPen(c, 2.5, style));
        p.drawLine(mark - QPointF(12, 0), mark + QPointF(12, 0));
        p.setBrush(Qt::white);
        p.setPen(QPen(c.darker(130), 1.5));
        if (circle)
            p.drawEllipse(mark, 5, 5);
        else
            p.drawRect(QRectF(mark.x() - 4.5, mark.y() - 4.5, 9, 9));
        p.setPen(Qt::black);
        p.drawText(QRectF(mark.x() + 20, mark.y() - 10, box.width() - 45, 20),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    int row = 0;
    if (report.designed) {
        legendRow(row++, skilled, true, eerLabel("designed, skilled forgeries", report.skilledEer));
        legendRow(row++, random, false, eerLabel("designed, random forgeries", report.randomEer));
    }
    if (report.trajectory) {
        const TrajectoryResult& t = *report.trajectory;
        legendRow(row++, trajSkilled, true, trajectoryLabel("trajectory, skilled", t.skilledEer),
                  Qt::DashLine);
        legendRow(row++, trajRandom, true, trajectoryLabel("trajectory, random", t.randomEer),
                  Qt::DashLine);
    }
    p.setPen(Qt::black);
    double noteY = box.top() + 6 + row * 24;
    if (report.designed) {
        p.drawText(QRectF(box.left() + 10, noteY, box.width() - 20, 24),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("numbers: SEC factor (parameter 4 = 28 × SEC / 5); ×: EER"));
        noteY += 24;
    }
    if (report.trajectory)
        p.drawText(QRectF(box.left() + 10, noteY, box.width() - 20, 24),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("dashed: trajectory over θ; ◇: θ %1")
                       .arg(report.trajectory->theta, 0, 'f', 2));
    p.end();

    if (!image.save(QString::fromStdString(path), "PNG")) {
        error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

}  // namespace smcli
