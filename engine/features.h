// The 13 features of a signature, computed from its running statistics.
#pragma once

namespace stylomatch {

// Fills the feature vector; false (all features 0) when no pen-down sample was captured.
bool computeFeatures();
void clearFeatures();

}  // namespace stylomatch
