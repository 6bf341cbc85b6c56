#include "framework/qt_text.h"

namespace framework {

QString ToQ(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

platform::Secret SecretOfQ(const QString& text) {
    // constData never detaches: the copy read here is the only one made.
    return platform::Secret(std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()),
                                                static_cast<size_t>(text.size())));
}

}  // namespace framework
