// A DET plot of the evaluation (FRR against FAR, skilled and random curves, SEC factors
// marked) drawn with QPainter into a PNG; needs no display.
#pragma once

#include <string>

#include "eval_report.h"

namespace smcli {

bool WriteDetPlot(const EvalReport& report, const std::string& path, std::string& error);

}  // namespace smcli
