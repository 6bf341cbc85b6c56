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
        out += format("%4d  %8.2f  %18s  %17s  %9s\n", s.sec, s.frr(), chance.c_str(),
                      unlocksText(odds ? odds->betweenWithReset : std::nullopt).c_str(),
                      unlocksText(odds ? odds->betweenWithDecrement : std::nullopt).c_str());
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

}  // namespace

void ComputeEqualErrorRates(EvalReport& report) {
    report.skilledEer = FindEqualErrorRate(curve(report, true));
    report.randomEer = FindEqualErrorRate(curve(report, false));
}

std::string FormatEvalTable(const EvalReport& r) {
    std::string out;
    out += format("Data set: %s (%d writers), enrolled from S1..S%d, %s\n", r.dataset.c_str(),
                  r.writers, r.options.enrollCount,
                  r.options.adapt ? "adaptation carried through the genuine tests"
                                  : "each test against the template as enrolled");
    out += " SEC  param4  enrolled     FRR %  skilled FAR %  random FAR %\n";
    for (const SecResult& s : r.sweep) {
        out += format("%4d  %6u  %4d/%-4d  %7.2f  %13.2f  %12.2f\n", s.sec, s.param4, s.enrolled,
                      r.writers, s.frr(), s.skilledFar(), s.randomFar());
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
            "); their genuine tests are not counted, their signatures still serve as random "
            "forgeries\n";
    }
    out += lockoutTable(r);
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
        o["enrolled"] = s.enrolled;
        QJsonArray missing;
        for (int w : s.notEnrolled)
            missing.append(w);
        o["not_enrolled"] = missing;
        o["genuine"] = countJson(s.genuine, "frr_percent", s.frr());
        o["skilled"] = countJson(s.skilled, "far_percent", s.skilledFar());
        o["random"] = countJson(s.random, "far_percent", s.randomFar());
        o["lockout"] = lockoutJson(s.genuine);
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
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace smcli
