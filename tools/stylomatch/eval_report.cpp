#include "eval_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>
#include <set>

#include "lockout_odds.h"

namespace smcli {

namespace {

std::vector<SweepPoint> curve(const EvalReport& r, bool skilled) {
    std::vector<SweepPoint> pts;
    for (const SecResult& s : r.sweep)
        pts.push_back({double(s.sec), s.frr(), skilled ? s.skilledFar() : s.randomFar()});
    return pts;
}

std::string format(const char* fmt, auto... args) {
    const int n = std::snprintf(nullptr, 0, fmt, args...);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), fmt, args...);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Where the curves come nearest, for a sweep in which they never cross.
std::optional<SweepPoint> closestPoint(const std::vector<SweepPoint>& pts) {
    std::optional<SweepPoint> best;
    for (const SweepPoint& p : pts)
        if (!best || std::abs(p.far - p.frr) < std::abs(best->far - best->frr)) best = p;
    return best;
}

std::string eerText(const std::optional<EqualErrorRate>& e, const std::vector<SweepPoint>& pts) {
    if (e) return format("%.2f %% (at SEC %.2f)", e->rate, e->setting);
    std::string text = "not reached within the SEC range";
    if (auto c = closestPoint(pts))
        text +=
            format(" (closest at SEC %.0f: FRR %.2f %%, FAR %.2f %%)", c->setting, c->frr, c->far);
    return text;
}

std::set<int> everNotEnrolled(const EvalReport& r) {
    std::set<int> w;
    for (const SecResult& s : r.sweep)
        w.insert(s.notEnrolled.begin(), s.notEnrolled.end());
    return w;
}

// The gate's odds from the genuine trials; none without a genuine trial.
std::optional<LockoutOdds> lockoutOf(const TrialCount& genuine) {
    if (genuine.trials == 0) return std::nullopt;
    return LockoutFromRejectionRate(double(genuine.trials - genuine.accepted) / genuine.trials);
}

// Whole unlocks once there are ten or more, else one decimal.
std::string unlocksText(const std::optional<double>& unlocks) {
    if (!unlocks) return "-";
    return format(*unlocks >= 10.0 ? "%.0f" : "%.1f", *unlocks);
}

// The default SEC and the one chosen for the comparison stand out in every SEC table.
std::string secMark(const EvalReport& r, int sec) {
    if (sec == r.defaultSec && sec == r.chosenSec) return "  < default, compared";
    if (sec == r.defaultSec) return "  < default";
    if (sec == r.chosenSec) return "  < compared";
    return "";
}

std::string lockoutTable(const EvalReport& r) {
    std::string out = "Lockout at the gate, from the genuine trials above (";
    out += r.options.adapt ? "template adapting" : "template as enrolled";
    out += format(
        "):\n"
        "an unlock is up to %d attempts from a fail count of 0 and locks out when all %d fail,\n"
        "FRR^%d if attempts fail independently. Unlocks between lockouts: passing unlocks, on\n"
        "average. With Decrement each unlock after a lockout has one attempt until one passes;\n"
        "Hard-reset erases the device at the first lockout.\n",
        kAttemptsPerUnlock, kAttemptsPerUnlock, kAttemptsPerUnlock);
    out += " SEC     FRR %  lockout per unlock  unlocks between lockouts with\n";
    out += std::string(36, ' ') + "Reset, Hard-reset  Decrement\n";
    for (const SecResult& s : r.sweep) {
        const std::optional<LockoutOdds> odds = lockoutOf(s.genuine);
        std::string chance;
        if (!odds)
            chance = "no genuine trials";
        else if (!odds->betweenWithReset)
            chance = format("none in %d trials", s.genuine.trials);
        else
            chance =
                format(odds->perUnlock >= 0.001 ? "%.2f %%" : "%.3f %%", 100.0 * odds->perUnlock);
        out += format("%4d  %8.2f  %18s  %17s  %9s%s\n", s.sec, s.frr(), chance.c_str(),
                      unlocksText(odds ? odds->betweenWithReset : std::nullopt).c_str(),
                      unlocksText(odds ? odds->betweenWithDecrement : std::nullopt).c_str(),
                      secMark(r, s.sec).c_str());
    }
    return out;
}

QJsonValue lockoutJson(const TrialCount& genuine) {
    const std::optional<LockoutOdds> odds = lockoutOf(genuine);
    if (!odds) return QJsonValue::Null;
    auto orNull = [](const std::optional<double>& v) -> QJsonValue {
        return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
    };
    QJsonObject between;
    between["reset"] = orNull(odds->betweenWithReset);
    between["hard_reset"] = orNull(odds->betweenWithReset);
    between["decrement"] = orNull(odds->betweenWithDecrement);
    QJsonObject o;
    o["per_unlock_percent"] = 100.0 * odds->perUnlock;
    o["unlocks_between"] = between;
    return o;
}

QJsonObject countJson(const TrialCount& c, const char* rateName, double rate) {
    QJsonObject o;
    o["trials"] = c.trials;
    o["accepted"] = c.accepted;
    o["other_verdicts"] = c.errors;
    o[rateName] = rate;
    return o;
}

// Who enrolled and the three kinds of trials with their rates and lockout odds.
void putTrials(QJsonObject& o, int enrolled, const std::vector<int>& notEnrolled,
               const TrialCount& genuine, const TrialCount& skilled, const TrialCount& random) {
    o["enrolled"] = enrolled;
    QJsonArray missing;
    for (int w : notEnrolled)
        missing.append(w);
    o["not_enrolled"] = missing;
    o["genuine"] = countJson(genuine, "frr_percent", genuine.rejectedPercent());
    o["skilled"] = countJson(skilled, "far_percent", skilled.acceptedPercent());
    o["random"] = countJson(random, "far_percent", random.acceptedPercent());
    o["lockout"] = lockoutJson(genuine);
}

QJsonValue eerJson(const std::optional<EqualErrorRate>& e, const std::vector<SweepPoint>& pts) {
    QJsonObject o;
    if (e) {
        o["eer_percent"] = e->rate;
        o["sec"] = e->setting;
        return o;
    }
    o["eer_percent"] = QJsonValue::Null;
    if (auto c = closestPoint(pts)) {
        QJsonObject closest;
        closest["sec"] = c->setting;
        closest["frr_percent"] = c->frr;
        closest["far_percent"] = c->far;
        o["closest"] = closest;
    }
    return o;
}

std::string designedSection(const EvalReport& r) {
    std::string out = "The designed engine over the SEC factor:\n";
    out += " SEC  param4  enrolled     FRR %  skilled FAR %  random FAR %\n";
    for (const SecResult& s : r.sweep) {
        out += format("%4d  %6u  %4d/%-4d  %7.2f  %13.2f  %12.2f%s\n", s.sec, s.param4, s.enrolled,
                      r.writers, s.frr(), s.skilledFar(), s.randomFar(), secMark(r, s.sec).c_str());
    }
    if (!r.sweep.empty()) {
        const SecResult& s = r.sweep.front();
        out += format("Trials per SEC: %d genuine, %d skilled, %d random\n", s.genuine.trials,
                      s.skilled.trials, s.random.trials);
    }
    out += "EER skilled forgeries: " + eerText(r.skilledEer, curve(r, true)) + "\n";
    out += "EER random forgeries:  " + eerText(r.randomEer, curve(r, false)) + "\n";
    std::set<int> failed = everNotEnrolled(r);
    if (failed.empty()) {
        out += "Writers not enrolled: none\n";
    } else {
        out += format("Writers not enrolled: %zu of %d (writer", failed.size(), r.writers);
        for (int w : failed)
            out += format(" %d", w);
        out +=
            ");\n  their genuine tests are not counted, their signatures still serve as random "
            "forgeries\n";
    }
    out += lockoutTable(r);
    return out;
}

const SecResult* chosenResult(const EvalReport& r) {
    for (const SecResult& s : r.sweep)
        if (s.sec == r.chosenSec) return &s;
    return nullptr;
}

// The rates at the nearest threshold of the sweep at or below `theta`.
std::optional<SweepPoint> atThreshold(const std::vector<SweepPoint>& curve, double theta) {
    std::optional<SweepPoint> found;
    for (const SweepPoint& p : curve)
        if (p.setting <= theta) found = p;
    return found;
}

std::string trajectorySection(const EvalReport& r, const TrajectoryResult& t) {
    std::string out = "The trajectory verifier over the threshold theta (accept at or below):\n";
    out += " theta     FRR %  skilled FAR %  random FAR %\n";
    for (int k = -3; k <= 3; ++k) {
        const double theta = t.theta + 0.05 * k;
        const auto skilled = atThreshold(t.skilledCurve, theta);
        const auto random = atThreshold(t.randomCurve, theta);
        out += format(
            "%6.2f  %8.2f  %13.2f  %12.2f%s\n", theta, skilled ? skilled->frr : 100.0,
            skilled ? skilled->far : 0.0, random ? random->far : 0.0,
            k == 0 ? (t.theta == TR_THRESHOLD ? "  < shipped, compared" : "  < compared") : "");
    }
    out += format("Trials: %zu genuine, %zu skilled, %zu random; writers not enrolled: ",
                  t.genuine.size(), t.skilled.size(), t.random.size());
    if (t.notEnrolled.empty()) out += "none";
    for (size_t i = 0; i < t.notEnrolled.size(); ++i)
        out += format(i ? ", %d" : "%d", t.notEnrolled[i]);
    out += "\n";
    (void)r;
    return out;
}

std::string rateText(double percent) {
    return format("%.2f %%", percent);
}

std::string eerCell(const std::optional<EqualErrorRate>& e, const char* setting, int digits) {
    if (!e) return "not reached";
    return format("%.2f %% (%s %.*f)", e->rate, setting, digits, e->setting);
}

std::string comparisonTable(const EvalReport& r) {
    struct Column {
        std::string name;
        std::vector<std::string> cells;
    };
    std::vector<Column> columns;
    auto lockoutCells = [](const TrialCount& genuine, std::vector<std::string>& cells) {
        const std::optional<LockoutOdds> odds = lockoutOf(genuine);
        if (!odds) {
            cells.insert(cells.end(), {"-", "-", "-"});
            return;
        }
        cells.push_back(
            odds->betweenWithReset
                ? format(odds->perUnlock >= 0.001 ? "%.2f %%" : "%.3f %%", 100.0 * odds->perUnlock)
                : format("none in %d", genuine.trials));
        cells.push_back(unlocksText(odds->betweenWithReset));
        cells.push_back(unlocksText(odds->betweenWithDecrement));
    };
    const SecResult* sec = r.designed ? chosenResult(r) : nullptr;
    if (sec) {
        Column c{format("designed, SEC %d", sec->sec), {}};
        c.cells = {eerCell(r.skilledEer, "SEC", 1), eerCell(r.randomEer, "SEC", 1),
                   rateText(sec->frr()), rateText(sec->skilledFar()), rateText(sec->randomFar())};
        lockoutCells(sec->genuine, c.cells);
        c.cells.push_back(
            format("%d/%d/%d", sec->genuine.trials, sec->skilled.trials, sec->random.trials));
        columns.push_back(std::move(c));
    }
    if (r.trajectory) {
        const TrajectoryResult& t = *r.trajectory;
        Column c{format("trajectory, theta %.2f", t.theta), {}};
        c.cells = {eerCell(t.skilledEer, "theta", 3), eerCell(t.randomEer, "theta", 3),
                   rateText(t.frr()), rateText(t.skilledFar()), rateText(t.randomFar())};
        lockoutCells(t.genuineAt, c.cells);
        c.cells.push_back(
            format("%d/%d/%d", t.genuineAt.trials, t.skilledAt.trials, t.randomAt.trials));
        columns.push_back(std::move(c));
    }
    if (columns.empty()) return {};
    static const char* const kRows[] = {"EER skilled forgeries",
                                        "EER random forgeries",
                                        "FRR",
                                        "skilled FAR",
                                        "random FAR",
                                        "lockout per unlock",
                                        "unlocks between lockouts, Reset",
                                        "unlocks between lockouts, Decrement",
                                        "trials genuine/skilled/random"};
    std::string out =
        columns.size() > 1 ? "Both verifiers on the same trials:\n" : "At the chosen setting:\n";
    out += format("%-36s", "");
    for (const Column& c : columns)
        out += format("%26s", c.name.c_str());
    out += "\n";
    for (size_t row = 0; row < std::size(kRows); ++row) {
        out += format("%-36s", kRows[row]);
        for (const Column& c : columns)
            out += format("%26s", c.cells[row].c_str());
        out += "\n";
    }
    if (r.trajectory && r.options.adapt) {
        const TrajectoryResult& t = *r.trajectory;
        out += format("The trajectory verifier adapted %d times (up to %d adapted references).\n",
                      t.adaptations, t.adaptedLimit);
        out += format(
            "Poisoning: %.2f %% of the skilled forgeries score well enough to be adopted; with "
            "each one\nadopted in its turn the skilled forgeries pass with %.2f %% (%d trials).\n",
            t.skilledAdapting.acceptedPercent(), t.skilledAdoptedInTurn.acceptedPercent(),
            t.skilledAdoptedInTurn.trials);
    }
    return out;
}

std::string perWriterTable(const EvalReport& r) {
    const SecResult* sec = r.designed ? chosenResult(r) : nullptr;
    std::set<int> writers;
    if (sec)
        for (const auto& [w, c] : sec->genuineByWriter)
            writers.insert(w);
    if (r.trajectory)
        for (const auto& [w, c] : r.trajectory->genuineByWriter)
            writers.insert(w);
    std::string out = "FRR per writer (genuine trials in brackets):\n writer";
    if (sec) out += format("%24s", format("designed, SEC %d", sec->sec).c_str());
    if (r.trajectory)
        out += format("%24s", format("trajectory, theta %.2f", r.trajectory->theta).c_str());
    out += "\n";
    auto cell = [](const std::map<int, TrialCount>& m, int w) {
        auto it = m.find(w);
        if (it == m.end()) return std::string("not enrolled");
        return format("%.2f %% (%d)", it->second.rejectedPercent(), it->second.trials);
    };
    for (int w : writers) {
        out += format("%7d", w);
        if (sec) out += format("%24s", cell(sec->genuineByWriter, w).c_str());
        if (r.trajectory) out += format("%24s", cell(r.trajectory->genuineByWriter, w).c_str());
        out += "\n";
    }
    return out;
}

QJsonObject perWriterJson(const std::map<int, TrialCount>& m) {
    QJsonObject o;
    for (const auto& [w, c] : m)
        o[QString::number(w)] = countJson(c, "frr_percent", c.rejectedPercent());
    return o;
}

QJsonValue trajectoryEerJson(const std::optional<EqualErrorRate>& e) {
    QJsonObject o;
    o["eer_percent"] = e ? QJsonValue(e->rate) : QJsonValue(QJsonValue::Null);
    o["theta"] = e ? QJsonValue(e->setting) : QJsonValue(QJsonValue::Null);
    return o;
}

QJsonObject trajectoryJson(const EvalReport& r, const TrajectoryResult& t) {
    QJsonObject o;
    o["theta"] = t.theta;
    o["shipped_theta"] = TR_THRESHOLD;
    o["adapt_limit"] = TR_ADAPT_LIMIT;
    putTrials(o, t.enrolled, t.notEnrolled, t.genuineAt, t.skilledAt, t.randomAt);
    QJsonObject eer;
    eer["skilled"] = trajectoryEerJson(t.skilledEer);
    eer["random"] = trajectoryEerJson(t.randomEer);
    o["eer"] = eer;
    if (r.options.adapt) {
        o["adaptations"] = t.adaptations;
        o["adapted_limit"] = t.adaptedLimit;
        o["skilled_adapting"] =
            countJson(t.skilledAdapting, "percent", t.skilledAdapting.acceptedPercent());
        o["skilled_adopted_in_turn"] = countJson(t.skilledAdoptedInTurn, "far_percent",
                                                 t.skilledAdoptedInTurn.acceptedPercent());
    }
    if (r.perWriter) o["frr_per_writer"] = perWriterJson(t.genuineByWriter);
    return o;
}

}  // namespace

void ComputeEqualErrorRates(EvalReport& report) {
    report.skilledEer = FindEqualErrorRate(curve(report, true));
    report.randomEer = FindEqualErrorRate(curve(report, false));
}

std::string FormatEvalTable(const EvalReport& r) {
    std::string out;
    out += format("Data set (%d writers): %s\n", r.writers, r.dataset.c_str());
    out += format("Enrolled from S1..S%d, %s\n", r.options.enrollCount,
                  r.options.adapt ? "adaptation carried through the genuine tests"
                                  : "each test against the template as enrolled");
    if (r.designed) out += designedSection(r);
    if (r.trajectory) out += trajectorySection(r, *r.trajectory);
    out += comparisonTable(r);
    if (r.perWriter) out += perWriterTable(r);
    return out;
}

std::string FormatEvalJson(const EvalReport& r) {
    QJsonObject root;
    root["dataset"] = QString::fromStdString(r.dataset);
    root["writers"] = r.writers;
    root["enroll_count"] = r.options.enrollCount;
    root["adapt"] = r.options.adapt;
    root["frame"] = r.settings.frame == scriv::siginput::FrameMode::Raw ? "raw" : "pad";
    QJsonObject params;
    for (auto [id, value] : r.settings.params)
        params[QString::number(id)] = double(value);
    root["params"] = params;
    QJsonObject model;
    model["attempts_per_unlock"] = kAttemptsPerUnlock;
    model["assumes"] = "attempts fail independently at the FRR";
    model["unlocks_between"] = "mean number of passing unlocks between two lockouts";
    root["lockout_model"] = model;
    QJsonArray sweep;
    for (const SecResult& s : r.sweep) {
        QJsonObject o;
        o["sec"] = s.sec;
        o["param4"] = double(s.param4);
        putTrials(o, s.enrolled, s.notEnrolled, s.genuine, s.skilled, s.random);
        sweep.append(o);
    }
    root["sweep"] = sweep;
    QJsonObject eer;
    eer["skilled"] = eerJson(r.skilledEer, curve(r, true));
    eer["random"] = eerJson(r.randomEer, curve(r, false));
    root["eer"] = eer;
    QJsonArray failed;
    for (int w : everNotEnrolled(r))
        failed.append(w);
    root["writers_not_enrolled"] = failed;
    root["default_sec"] = r.defaultSec;
    root["compared_sec"] = r.chosenSec;
    root["designed"] = r.designed;
    if (r.perWriter)
        if (const SecResult* s = chosenResult(r))
            root["designed_frr_per_writer"] = perWriterJson(s->genuineByWriter);
    if (r.trajectory) root["trajectory"] = trajectoryJson(r, *r.trajectory);
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace smcli
