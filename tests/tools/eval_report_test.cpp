// Reports of the evaluation: JSON that scripts can rely on, a table that names the
// writers who could not enroll, and a DET plot that shows both curves.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>

#include "tools/stylomatch/det_plot.h"
#include "tools/stylomatch/eval_report.h"

using namespace smcli;

namespace {

EvalReport sampleReport() {
    EvalReport r;
    r.dataset = "data";
    r.writers = 4;
    for (int sec = 1; sec <= 10; ++sec) {
        SecResult s;
        s.sec = sec;
        s.param4 = 28 * sec / 5;
        s.enrolled = 3;
        s.notEnrolled = {2};
        s.genuine = {30, 0, 3 * sec};
        s.skilled = {60, 0, 6 * sec};
        s.random = {90, 0, sec};
        r.sweep.push_back(s);
    }
    ComputeEqualErrorRates(r);
    return r;
}

TEST(EvalReport, JsonCarriesTheSweepAndRates) {
    EvalReport r = sampleReport();
    QJsonParseError err;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(FormatEvalJson(r)), &err);
    ASSERT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
    QJsonObject root = doc.object();
    EXPECT_EQ(root["writers"].toInt(), 4);
    QJsonArray sweep = root["sweep"].toArray();
    ASSERT_EQ(sweep.size(), 10);
    QJsonObject third = sweep[2].toObject();
    EXPECT_EQ(third["sec"].toInt(), 3);
    EXPECT_EQ(third["param4"].toInt(), 16);
    EXPECT_DOUBLE_EQ(third["genuine"].toObject()["frr_percent"].toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(third["skilled"].toObject()["far_percent"].toDouble(), 30.0);
    EXPECT_EQ(third["not_enrolled"].toArray()[0].toInt(), 2);
    // FRR 100-10s against skilled FAR 10s meet at SEC 5, 50 %.
    QJsonObject skilled = root["eer"].toObject()["skilled"].toObject();
    EXPECT_DOUBLE_EQ(skilled["eer_percent"].toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(skilled["sec"].toDouble(), 5.0);
    EXPECT_EQ(root["writers_not_enrolled"].toArray()[0].toInt(), 2);
}

TEST(EvalReport, CurvesThatNeverMeetReportTheClosestPoint) {
    EvalReport r = sampleReport();
    for (SecResult& s : r.sweep) {
        s.random = {90, 0, 0};                                  // no random forgery passes
        s.genuine.accepted = std::min(s.genuine.accepted, 24);  // FRR stays at 20 % or more
    }
    ComputeEqualErrorRates(r);
    ASSERT_FALSE(r.randomEer);
    EXPECT_NE(FormatEvalTable(r).find("EER random forgeries:  not reached within the SEC range "
                                      "(closest at SEC 8: FRR 20.00 %, FAR 0.00 %)"),
              std::string::npos)
        << FormatEvalTable(r);
    QJsonObject random = QJsonDocument::fromJson(QByteArray::fromStdString(FormatEvalJson(r)))
                             .object()["eer"]
                             .toObject()["random"]
                             .toObject();
    EXPECT_TRUE(random["eer_percent"].isNull());
    EXPECT_EQ(random["closest"].toObject()["sec"].toInt(), 8);
}

TEST(EvalReport, TableNamesWritersNotEnrolled) {
    std::string t = FormatEvalTable(sampleReport());
    EXPECT_NE(t.find("Writers not enrolled: 1 of 4 (writer 2)"), std::string::npos) << t;
    EXPECT_NE(t.find("   3      16     3/4       70.00          30.00          3.33"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("EER skilled forgeries: 50.00 % (at SEC 5.00)"), std::string::npos) << t;
}

// sampleReport: FRR 70 % at SEC 3, none rejected at SEC 10.
TEST(EvalReport, JsonCarriesTheLockoutOddsPerSec) {
    EvalReport r = sampleReport();
    r.sweep[0].genuine = {0, 0, 0};  // no writer enrolled at SEC 1
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(FormatEvalJson(r))).object();
    EXPECT_EQ(root["lockout_model"].toObject()["attempts_per_unlock"].toInt(), 3);
    const QJsonArray sweep = root["sweep"].toArray();
    EXPECT_TRUE(sweep[0].toObject()["lockout"].isNull());

    const QJsonObject third = sweep[2].toObject()["lockout"].toObject();
    EXPECT_NEAR(third["per_unlock_percent"].toDouble(), 34.3, 1e-9);
    const QJsonObject between = third["unlocks_between"].toObject();
    EXPECT_NEAR(between["reset"].toDouble(), 0.657 / 0.343, 1e-9);
    EXPECT_NEAR(between["hard_reset"].toDouble(), 0.657 / 0.343, 1e-9);
    EXPECT_NEAR(between["decrement"].toDouble(), 0.3 / 0.343, 1e-9);

    const QJsonObject last = sweep[9].toObject()["lockout"].toObject();
    EXPECT_EQ(last["per_unlock_percent"].toDouble(), 0.0);
    for (const char* action : {"reset", "hard_reset", "decrement"})
        EXPECT_TRUE(last["unlocks_between"].toObject()[action].isNull()) << action;
}

TEST(EvalReport, TableSaysNoLockoutWasSeenInsteadOfInfinity) {
    EvalReport r = sampleReport();
    r.sweep[0].genuine = {0, 0, 0};
    const std::string t = FormatEvalTable(r);
    EXPECT_NE(t.find("   1      0.00   no genuine trials                  -          -"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("   3     70.00             34.30 %                1.9        0.9"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("  10      0.00   none in 30 trials                  -          -"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("template as enrolled"), std::string::npos) << t;
    EXPECT_EQ(t.find("inf"), std::string::npos) << t;
}

TEST(DetPlot, DrawsBothCurvesIntoAPng) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("det_" + std::to_string(::getpid()) + ".png"))
            .string();
    std::string error;
    ASSERT_TRUE(WriteDetPlot(sampleReport(), path, error)) << error;
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    EXPECT_GE(img.width(), 600);
    int red = 0, blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QColor c = img.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
            if (c.blue() > 150 && c.red() < 90 && c.green() < 120) ++blue;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(blue, 200);
    std::filesystem::remove(path);
    EXPECT_FALSE(WriteDetPlot(sampleReport(), "/nonexistent/dir/det.png", error));
    EXPECT_NE(error.find("/nonexistent/dir/det.png"), std::string::npos);
}

}  // namespace
