// Reports of the evaluation: JSON that scripts can rely on, a table that names the
// writers who could not enroll, and a DET plot that shows both curves.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>

#include "det_plot.h"
#include "eval_report.h"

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
