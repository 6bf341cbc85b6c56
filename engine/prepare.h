// Signature preparation at the end of a capture: spread, rotation, rotated statistics.
#pragma once

namespace stylomatch {

// Variances, covariance of the pen-down points.
void computeSpread();
// Correlation and the rotation slope and scale chosen by the normalisation mode.
void computeRotation();
// e^(0.33333 ln|v|) with the sign of v.
double cubeRoot(double v);
// Turns the stored samples by the rotation, rounding half away from zero.
void rotateSamples();
// Carries the sums into the rotated frame and rebuilds the direction statistics.
void recomputeStats();

}  // namespace stylomatch
