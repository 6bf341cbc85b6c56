// The framework's UTF-16 texts as Qt's strings.
#pragma once

#include <QString>
#include <string_view>

namespace framework {

QString ToQ(std::u16string_view text);

}  // namespace framework
