#include "framework/detail/shared_state.h"

#include <QCoreApplication>
#include <QVariant>
#include <map>
#include <string>

namespace framework::detail {
namespace {
// Before there is an application object, this copy keeps the values itself.
std::map<std::string, void*>& Local() {
    static std::map<std::string, void*> values;
    return values;
}
}  // namespace

void* SharedPointer(const char* name) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const QVariant v = app->property(name);
        if (v.isValid()) return reinterpret_cast<void*>(v.value<quintptr>());
    }
    auto it = Local().find(name);
    return it == Local().end() ? nullptr : it->second;
}

void SetSharedPointer(const char* name, void* value) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(name, QVariant::fromValue(reinterpret_cast<quintptr>(value)));
    Local()[name] = value;
}

}  // namespace framework::detail
