// The framework's UTF-16 texts as Qt's strings.
#pragma once

#include <QString>
#include <string_view>

#include "platform/secret.h"

namespace framework {

QString ToQ(std::u16string_view text);
// A secret copy of Qt's text, read from Qt's own buffer (which stays Qt's, unwiped: Qt frees
// a string's memory as it is).
platform::Secret SecretOfQ(const QString& text);

}  // namespace framework
